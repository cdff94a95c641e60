#pragma once
// The carried-pieces counter (GameData.MeteorParts) on the HUD, with a pop of
// its icon when it grows.
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class MeteorBarText : public MonoSingleton<MeteorBarText> {
public:
    engine::Ref<engine::Text> meteorText;
    engine::Ref<engine::Transform> meteorIcon;
    LevelType levelType = LevelType::BASE;
    engine::Vec3 iconLocalScale{1.f};

    void Awake() override;
    // Adds to the carried pieces and pops the icon.
    void SetMeteorBarText(int amount);
    // Shows floor(amount) in the number format of the money texts.
    void WriteText(float amount);

private:
    long long shown_ = -1;
};
