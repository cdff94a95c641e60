/*
 * Each physics step turns the stick's two axes into a heading on the ground plane and rotates the
 * object towards it, unless the movement event has set the stop flag.
 */
#include "survivor/JoystickRotation.h"

#include "core/EventManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"
#include "platform/ui/FloatingJoystick.h"

namespace math = engine::math;

void JoystickRotation::OnEnable() {
    EventManager::OnSetPlayerMovement.Add(this, &JoystickRotation::SetStop);
}

void JoystickRotation::OnDisable() {
    EventManager::OnSetPlayerMovement.Remove(this, &JoystickRotation::SetStop);
}

void JoystickRotation::FixedUpdate() {
    if (stopMovement) return;
    const engine::FloatingJoystick* joystick = rotateJoystick.Get();
    if (!joystick) return;
    const engine::Vec3 dir =
        math::SafeNormalize(engine::Vec3(joystick->Horizontal(), 0.f, joystick->Vertical()));
    // A centred stick has no direction to look along, so the object keeps its last heading.
    if (math::Approximately(dir, engine::Vec3(0.f))) return;
    const engine::Quat goal = math::LookRotation(dir, math::Up);
    // At 720 degrees per second a 0.02 s step turns at most 14.4 degrees, so a half turn takes 13
    // steps.
    transform()->SetLocalRotation(math::RotateTowards(transform()->localRotation(), goal,
                                                      rotationSpeed * engine::Time::fixedDeltaTime()));
}
