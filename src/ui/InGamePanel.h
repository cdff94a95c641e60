#pragma once
// The in-game panel: owns the on-screen floating joystick and shows, hides or
// releases it.
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class FloatingJoystick;
}

class InGamePanel : public MonoSingleton<InGamePanel> {
public:
    engine::Ref<engine::FloatingJoystick> Joystick;
    LevelType levelType = LevelType::BASE;

    void OnEnable() override;
    void OnDisable() override;

    void SetJoystick(bool flag);
    void Close();
    void ResetInput();
};
