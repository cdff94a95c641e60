#pragma once
// Turns its object towards the joystick's direction, a limited angle per physics step.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class FloatingJoystick;
}

class JoystickRotation : public engine::Behaviour {
public:
    engine::Ref<engine::FloatingJoystick> rotateJoystick;
    float rotationSpeed = 720.f;  // degrees per second
    bool stopMovement = false;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void SetStop(bool isStop) { stopMovement = isStop; }
};
