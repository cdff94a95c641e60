#pragma once
// Holds the on-screen floating joystick; hides itself when a win or fail
// panel opens and lets go of the stick on request.
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class FloatingJoystick;
}

class InGamePanel : public MonoSingleton<InGamePanel> {
public:
    engine::Ref<engine::FloatingJoystick> joystick;
    LevelType levelType = LevelType::BASE;

    engine::FloatingJoystick* Joystick() const { return joystick.Get(); }

    void OnEnable() override;
    void OnDisable() override;

    // Shows or hides the joystick object.
    void SetJoystick(bool flag);
    void Close();
    // Releases the stick: centred, axes zero.
    void ResetInput();
};
