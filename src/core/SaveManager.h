#pragma once
// The save file "GameData.txt" in the persistent data directory: the whole
// progress record as one compact JSON object.
//
// Saving never leaves a moment without a good "GameData.txt": the new text is
// written and synced to a temporary file, the previous file is kept as
// "GameData.txt.bak" (a hard link, or a copy), then the temporary file is
// renamed over the main one (see Storage::ReplaceKeepingBackup). A failed save
// keeps the previous file, logs one line and leaves the record in memory.
//
// Loading reads the main file. One that cannot be used (not JSON, not an
// object, a directory, unreadable) is moved aside as
// "GameData.txt.corrupt-<UTC time>" with one log line, and the backup is
// tried, then the shipped defaults. One whose values are partly of the wrong
// type loads the rest and is first copied to "GameData.txt.before-repair-<UTC
// time>", so nothing the player had is lost to the next save. A missing main
// file is a new game; an older backup is then kept as "GameData.txt.bak-<UTC
// time>", never used or deleted.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/scene/Event.h"

class GameData;

class SaveManager {
public:
    static constexpr const char* kFileName = "GameData.txt";
    // Far beyond any real record; a bigger file is not ours.
    static constexpr std::size_t kMaxSaveBytes = 16u << 20;

    // Writes the record; false (logged) when the file system refuses.
    static bool SaveData(GameData& gameData);
    // Each save's result, as it happens (the debug overlay shows the last).
    static inline engine::Event<bool> OnSaved;
    // Overwrites the record from the save file; without one, writes the record
    // as it is (the shipped defaults) to a new file.
    static void LoadData(GameData& gameData);

    // The reader behind LoadData: parses the whole text first, then overwrites
    // the record. False, leaving the record untouched and `why` set, for text
    // that is too large, not JSON, or not a JSON object. `repaired` counts the
    // values that were of the wrong type and left as they were.
    static bool ReadFromText(std::string_view text, GameData& gameData, std::string_view source,
                             std::string& why, int* repaired = nullptr);

    // True once LoadData has filled this record this run: before that a save
    // would replace the player's file with the shipped defaults.
    static bool HasLoaded(const GameData& gameData);

    static std::string SavePath();
    static std::string BackupPath();
};
