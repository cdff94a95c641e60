#pragma once
// Saves the progress record when the player leaves the game: on quit, after
// every quit handler has copied its state into the record, and whenever the
// window loses focus or is minimised (a player may never come back from
// there). Before the save file has been loaded the record holds nothing of
// the player's, so nothing is written then.
namespace om {

class SessionSaves {
public:
    // Saves if the record came from the save file this run; `why` names the
    // moment for the log. False when nothing was saved (not loaded, or the save failed).
    static bool Save(const char* why);
};

}  // namespace om
