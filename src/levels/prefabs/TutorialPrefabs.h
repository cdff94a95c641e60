#pragma once
// The tutorial layer of a level: the mission-hint panel with its pointers in
// the scene, the gesture panels and the planet information text. Everything a
// designer tunes (texts, pointer targets, durations, the default gesture)
// comes from the "TutorialSettings" asset.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/NamedConfigAsset.h"
#include "ui/TutorialPanel.h"

namespace engine {
class Canvas;
}
class TutorialInfoManager;
class TutorialManager;
class PlanetInfoPanelManager;

struct TutorialHintSettings {
    TutorialInfoType tutorialInfoType = TutorialInfoType::JUMP_INTO_SPACE;
    LevelType levelType = LevelType::BASE;
    std::string missionInfo;
    // Path of the scene object the pointer hovers over ("Planet/Spots/Spot_JumpPad"); empty: no pointer.
    std::string pointerTarget;
    float pointerHeight = 3.2f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(TutorialHintSettings, tutorialInfoType),
                               RECORD_FIELD(TutorialHintSettings, levelType),
                               RECORD_FIELD(TutorialHintSettings, missionInfo),
                               RECORD_FIELD(TutorialHintSettings, pointerTarget),
                               RECORD_FIELD(TutorialHintSettings, pointerHeight));
    }
};

struct TutorialGestureSettings {
    TutorialType type = TutorialType::Joystick;
    std::string caption;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(TutorialGestureSettings, type),
                               RECORD_FIELD(TutorialGestureSettings, caption));
    }
};

struct PlanetInfoSettings {
    PlanetType planetType = PlanetType::PLANET_1;
    std::string message;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(PlanetInfoSettings, planetType),
                               RECORD_FIELD(PlanetInfoSettings, message));
    }
};

class TutorialSettings : public NamedConfigAsset<TutorialSettings> {
public:
    static constexpr std::string_view kAssetName = "TutorialSettings";

    float bgScaleUpDuration = 0.35f;
    float textScaleUpValue = 1.06f;
    float textScaleUpDuration = 0.7f;
    float bgScaleDownDuration = 0.25f;
    float gestureDuration = 3.f;
    TutorialType baseGesture = TutorialType::Joystick;
    TutorialType survivorGesture = TutorialType::Swerve;
    float letterPause = 0.06f;
    std::vector<TutorialHintSettings> hints;
    std::vector<TutorialGestureSettings> gestures;
    std::vector<PlanetInfoSettings> planetInfos;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(TutorialSettings, bgScaleUpDuration),
            RECORD_FIELD(TutorialSettings, textScaleUpValue),
            RECORD_FIELD(TutorialSettings, textScaleUpDuration),
            RECORD_FIELD(TutorialSettings, bgScaleDownDuration),
            RECORD_FIELD(TutorialSettings, gestureDuration), RECORD_FIELD(TutorialSettings, baseGesture),
            RECORD_FIELD(TutorialSettings, survivorGesture), RECORD_FIELD(TutorialSettings, letterPause),
            RECORD_FIELD(TutorialSettings, hints), RECORD_FIELD(TutorialSettings, gestures),
            RECORD_FIELD(TutorialSettings, planetInfos));
    }
};

struct TutorialPrefabs {
    engine::Canvas* canvas = nullptr;
    TutorialInfoManager* hints = nullptr;
    TutorialManager* gestures = nullptr;
    PlanetInfoPanelManager* planetInfo = nullptr;

    // Call from a scene builder after the scene objects the pointers name exist.
    static TutorialPrefabs Build(LevelType levelType);
};
