/*
 * Turns held keys, or failing them the gamepad, into one movement vector no longer than 1. The
 * gamepad is read only when the keys sum to zero, which includes opposite keys cancelling out.
 */
#include "platform/input/Input.h"

#include <cmath>

namespace engine {

namespace {
// Below this a stick's drift reads as centred; above it the range is rescaled to start at 0.
constexpr float kStickDeadZone = 0.2f;
}  // namespace

Vec2 Input::GetMoveAxes() {
    const InputSystem* current = InputSystem::Current();
    if (!current) return Vec2(0.f);
    const InputSystem& in = *current;
    Vec2 keys{0.f};
    if (in.GetKey(Key::D) || in.GetKey(Key::Right)) keys.x += 1.f;
    if (in.GetKey(Key::A) || in.GetKey(Key::Left)) keys.x -= 1.f;
    if (in.GetKey(Key::W) || in.GetKey(Key::Up)) keys.y += 1.f;
    if (in.GetKey(Key::S) || in.GetKey(Key::Down)) keys.y -= 1.f;
    if (keys.x != 0.f || keys.y != 0.f) {
        const float len = std::sqrt(keys.x * keys.x + keys.y * keys.y);
        // Keeps diagonals from being faster: (1, 1) has length 1.41 and becomes about (0.71,
        // 0.71).
        return len > 1.f ? keys / len : keys;
    }
    if (!in.gamepadConnected()) return Vec2(0.f);
    Vec2 stick{in.GetGamepadAxis(GamepadAxis::LeftX), in.GetGamepadAxis(GamepadAxis::LeftY)};
    if (in.GetGamepadButton(GamepadButton::DpadRight)) stick.x = 1.f;
    if (in.GetGamepadButton(GamepadButton::DpadLeft)) stick.x = -1.f;
    if (in.GetGamepadButton(GamepadButton::DpadUp)) stick.y = 1.f;
    if (in.GetGamepadButton(GamepadButton::DpadDown)) stick.y = -1.f;
    const float len = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (len <= kStickDeadZone) return Vec2(0.f);
    // Length 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap holds a D-pad diagonal to length 1.
    const float scaled = std::fmin(1.f, (len - kStickDeadZone) / (1.f - kStickDeadZone));
    return stick * (scaled / len);
}

}  // namespace engine
