#pragma once
// Plain input records shared by the input system, its backends and the UI.
//
// Screen points are window pixels with the origin at the bottom-left corner and
// +y up, the same space the camera's world-to-screen projection and the
// screen-space canvases use. Backends convert from their own conventions.
#include <cstdint>

#include "platform/math/Math.h"

namespace engine {

// Keys by physical position (WASD stays WASD on any keyboard layout).
enum class Key : std::uint8_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Sticks in -1..1 with +y up; triggers in 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton : std::uint8_t {
    South,  // A on most pads
    East,
    West,
    North,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2, Count = 3 };

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};
    Vec2 deltaPosition{0.f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Pointer ids seen by the UI: the mouse is kMousePointer, touches use their finger id (>= 0).
inline constexpr int kMousePointer = -1;

}  // namespace engine
