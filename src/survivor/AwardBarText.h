/*
 * The collected count lives in the shared game data; this singleton keeps the denominator and the
 * icon's resting scale, which Awake captures in a survivor level for later pops.
 */
#pragma once
// The HUD's rocket-part counter ("1 / 3"): pops when it grows.
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Text;
}

class AwardBarText : public MonoSingleton<AwardBarText> {
public:
    engine::Ref<engine::Text> awardText;
    engine::Ref<engine::Transform> awardIcon;
    int targetAwardCount = 3;
    LevelType levelType = LevelType::SURVIVOR;
    engine::Vec3 iconLocalScale{1.f};

    void Awake() override;
    void SetAwardBarText(int amount);
    void WriteText(float amount);
};
