#pragma once
// The player's comfort choices that are not part of the progress record:
// reduced motion and text size, kept in their own small file beside the save
// ("Settings.txt"), so the save file keeps its format. Sound and haptics stay
// in the record, where the game has always kept them.
#include <string>

namespace engine {
class Transform;
}

class ComfortSettings {
public:
    static constexpr const char* kFileName = "Settings.txt";
    static constexpr float kLargeTextScale = 1.2f;

    bool reducedMotion = false;
    bool largeText = false;

    // The settings of this run, read from the file on first use.
    static ComfortSettings& Current();
    // Reads the file; a missing file gives the defaults quietly, a corrupt one
    // gives the defaults with one log line (and is rewritten on the next change).
    static ComfortSettings Load();
    static bool Save(const ComfortSettings& settings);
    // Stores `Current()` and applies it (text size) at once.
    static void Changed();
    static void Apply();
    // Forgets the loaded settings (tests, a new data directory).
    static void Reset();

    static bool ReducedMotion() { return Current().reducedMotion; }
    // What every panel and banner asks before it moves: how long its open or
    // close tween lasts, and whether it may punch, shake or overshoot.
    static constexpr float kReducedTweenScale = 0.3f;
    static float TweenSeconds(float seconds) {
        return ReducedMotion() ? seconds * kReducedTweenScale : seconds;
    }
    static bool PunchAllowed() { return !ReducedMotion(); }
    // A panel's pop-in from 85 % to full size, on unscaled time so it also plays over a pause.
    static void PopIn(engine::Transform* panel, float seconds);
    std::string ToText() const;
    // False (and `out` untouched) when the text is not a settings object.
    static bool FromText(const std::string& text, ComfortSettings& out);
};
