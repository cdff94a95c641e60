#pragma once
// Level-flow and tutorial tuning ("GameSettings" asset).
#include <cstdint>
#include <string_view>
#include <tuple>

#include "core/NamedConfigAsset.h"

class GameSettings : public NamedConfigAsset<GameSettings> {
public:
    static constexpr std::string_view kAssetName = "GameSettings";

    // Seconds the splash screen waits before loading the save file.
    float splashDuration = 2.f;
    // levelValue wraps to startLevelOnLoop once it exceeds levelCount.
    std::int32_t levelCount = 10;
    std::int32_t startLevelOnLoop = 1;
    // Levels whose levelTextValue is at most this count as tutorial levels.
    std::int32_t tutorialLevelCount = 3;
    // Seconds of each half of the scene fade; (about) 0 disables fading.
    float transitionFadeTime = 0.f;
    // Tweens the pools hold from the start, so play starts them without allocating.
    std::int32_t tweenCapacity = 1024;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(GameSettings, splashDuration), RECORD_FIELD(GameSettings, levelCount),
            RECORD_FIELD(GameSettings, startLevelOnLoop), RECORD_FIELD(GameSettings, tutorialLevelCount),
            RECORD_FIELD(GameSettings, transitionFadeTime), RECORD_FIELD(GameSettings, tweenCapacity));
    }
    void OnLoaded();
};
