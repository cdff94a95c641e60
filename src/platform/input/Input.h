#pragma once
// Game-facing input queries for this frame, read from the current runtime's
// InputSystem. Screen points: pixels, origin bottom-left, +y up.
#include "platform/input/InputSystem.h"

namespace engine {

class Input {
public:
    // Mouse, or the primary touch for button 0.
    static Vec2 mousePosition() { return InputSystem::Current().mousePosition(); }
    static bool GetMouseButton(int button) { return InputSystem::Current().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return InputSystem::Current().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return InputSystem::Current().GetMouseButtonUp(button); }

    static int touchCount() { return InputSystem::Current().touchCount(); }
    static const Touch& GetTouch(int index) { return InputSystem::Current().GetTouch(index); }

    static bool GetKey(Key key) { return InputSystem::Current().GetKey(key); }
    static bool GetKeyDown(Key key) { return InputSystem::Current().GetKeyDown(key); }
    static bool GetKeyUp(Key key) { return InputSystem::Current().GetKeyUp(key); }
    static bool anyKeyDown() { return InputSystem::Current().anyKeyDown(); }

    static bool gamepadConnected() { return InputSystem::Current().gamepadConnected(); }
    static float GetGamepadAxis(GamepadAxis axis) { return InputSystem::Current().GetGamepadAxis(axis); }
    static bool GetGamepadButton(GamepadButton b) { return InputSystem::Current().GetGamepadButton(b); }
    static bool GetGamepadButtonDown(GamepadButton b) {
        return InputSystem::Current().GetGamepadButtonDown(b);
    }
    static bool GetGamepadButtonUp(GamepadButton b) { return InputSystem::Current().GetGamepadButtonUp(b); }

    // Keyboard (WASD, arrows) and the left stick as one movement vector, each axis in -1..1
    // and the whole within the unit circle; +y is up / forward.
    static Vec2 GetMoveAxes();
};

}  // namespace engine
