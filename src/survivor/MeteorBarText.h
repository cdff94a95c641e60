#pragma once
// The HUD's star counter (the progress record's MeteorParts): pops when it grows.
#include "core/GameEnums.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "core/MonoSingleton.h"

namespace engine {
class Text;
}

class MeteorBarText : public MonoSingleton<MeteorBarText> {
public:
    engine::Ref<engine::Text> meteorText;
    engine::Ref<engine::Transform> meteorIcon;
    LevelType levelType = LevelType::SURVIVOR;
    engine::Vec3 iconLocalScale{1.f};

    void Awake() override;
    void SetMeteorBarText(int amount);
    void WriteText(float amount);
};
