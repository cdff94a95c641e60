#pragma once
// Game-facing input queries for this frame, read from the current runtime's
// InputSystem; without a runtime nothing is pressed, connected or touching.
// Screen points: pixels, origin bottom-left, +y up.
#include "platform/input/InputSystem.h"

namespace engine {

class Input {
public:
    // Mouse, or the primary touch for button 0.
    static Vec2 mousePosition() {
        const InputSystem* in = InputSystem::Current();
        return in ? in->mousePosition() : Vec2(0.f);
    }
    static bool GetMouseButton(int button) { return Is(&InputSystem::GetMouseButton, button); }
    static bool GetMouseButtonDown(int button) { return Is(&InputSystem::GetMouseButtonDown, button); }
    static bool GetMouseButtonUp(int button) { return Is(&InputSystem::GetMouseButtonUp, button); }

    static int touchCount() {
        const InputSystem* in = InputSystem::Current();
        return in ? in->touchCount() : 0;
    }
    static const Touch& GetTouch(int index) {
        static const Touch none{};
        const InputSystem* in = InputSystem::Current();
        return in ? in->GetTouch(index) : none;
    }

    static bool GetKey(Key key) { return Is(&InputSystem::GetKey, key); }
    static bool GetKeyDown(Key key) { return Is(&InputSystem::GetKeyDown, key); }
    static bool GetKeyUp(Key key) { return Is(&InputSystem::GetKeyUp, key); }
    static bool anyKeyDown() {
        const InputSystem* in = InputSystem::Current();
        return in && in->anyKeyDown();
    }

    static bool gamepadConnected() {
        const InputSystem* in = InputSystem::Current();
        return in && in->gamepadConnected();
    }
    static float GetGamepadAxis(GamepadAxis axis) {
        const InputSystem* in = InputSystem::Current();
        return in ? in->GetGamepadAxis(axis) : 0.f;
    }
    static bool GetGamepadButton(GamepadButton b) { return Is(&InputSystem::GetGamepadButton, b); }
    static bool GetGamepadButtonDown(GamepadButton b) { return Is(&InputSystem::GetGamepadButtonDown, b); }
    static bool GetGamepadButtonUp(GamepadButton b) { return Is(&InputSystem::GetGamepadButtonUp, b); }

    // Keyboard (WASD, arrows) and the left stick as one movement vector, each axis in -1..1
    // and the whole within the unit circle; +y is up / forward.
    static Vec2 GetMoveAxes();

private:
    template <typename A>
    static bool Is(bool (InputSystem::*query)(A) const, A arg) {
        const InputSystem* in = InputSystem::Current();
        return in && (in->*query)(arg);
    }
};

}  // namespace engine
