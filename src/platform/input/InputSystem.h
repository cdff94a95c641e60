#pragma once
// Per-frame input state. Backends (SDL, tests, the bot) push events at any
// time; the next frame's first phase applies them in order, so every reader in
// that frame sees the same edges ("pressed this frame", "released this frame").
//
// A press and release that arrive within one frame still show both edges. A
// touch that begins and ends within one frame is reported as Began in that
// frame and as Ended in the next, so per-finger readers never miss a tap.
//
// The primary touch (the first finger down while no other is) also drives mouse
// button 0 and mousePosition(), so game code reads one pointer on desktop and phone.
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/input/InputTypes.h"
#include "platform/scene/System.h"

namespace engine {

class InputSystem final : public System {
public:
    static constexpr int kMaxTouches = 10;

    struct MouseState {
        Vec2 position{0.f};
        Vec2 delta{0.f};
        float wheel = 0.f;  // lines scrolled this frame, +up
        std::array<bool, 3> held{};
        std::array<bool, 3> down{};
        std::array<bool, 3> up{};
        bool present = false;  // a real mouse has reported at least once
    };

    InputSystem();
    int Order() const override { return -100; }
    void OnBeginFrame(float unscaledDt) override;

    // The current runtime's system (CurrentSystem), or null without a runtime.
    static InputSystem* Current();

    // --- injection: applied at the start of the next frame, in call order
    void PushMouseMove(Vec2 screen);
    void PushMouseButton(MouseButton button, bool down, Vec2 screen);
    void PushMouseWheel(float lines);
    void PushTouchDown(int fingerId, Vec2 screen);
    void PushTouchMove(int fingerId, Vec2 screen);
    void PushTouchUp(int fingerId, Vec2 screen, bool canceled = false);
    void PushKey(Key key, bool down);
    void PushGamepadAxis(GamepadAxis axis, float value);
    void PushGamepadButton(GamepadButton button, bool down);
    void PushGamepadConnected(bool connected);
    // Window lost focus: everything held is released (no stuck keys or fingers).
    void PushFocusLost();

    // --- primary pointer (mouse, or the primary touch for button 0)
    Vec2 mousePosition() const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // --- devices
    // The real mouse only (touch emulation excluded); the UI treats it as its own pointer.
    const MouseState& mouse() const { return mouse_; }
    int touchCount() const { return touchCount_; }
    const Touch& GetTouch(int index) const;
    bool GetKey(Key key) const { return keysHeld_[Index(key)]; }
    bool GetKeyDown(Key key) const { return keysDown_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keysUp_[Index(key)]; }
    bool anyKeyDown() const { return keysDown_.any() || mouse_.down[0] || primaryDown_; }
    bool gamepadConnected() const { return gamepadConnected_; }
    float GetGamepadAxis(GamepadAxis axis) const { return axes_[static_cast<size_t>(axis)]; }
    bool GetGamepadButton(GamepadButton b) const { return padHeld_[static_cast<size_t>(b)]; }
    bool GetGamepadButtonDown(GamepadButton b) const { return padDown_[static_cast<size_t>(b)]; }
    bool GetGamepadButtonUp(GamepadButton b) const { return padUp_[static_cast<size_t>(b)]; }

private:
    enum class Kind : std::uint8_t {
        MouseMove,
        MouseButton,
        MouseWheel,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Key,
        PadAxis,
        PadButton,
        PadConnected,
        FocusLost
    };
    struct Event {
        Kind kind;
        bool down;
        std::uint8_t code;
        int id;
        Vec2 pos;
        float value;
    };
    struct TouchSlot {
        Touch touch;
        bool endPending = false;  // began and ended in the same frame
        bool cancelPending = false;
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    void Push(const Event& e) { queue_.push_back(e); }
    void Apply(const Event& e);
    TouchSlot* FindTouch(int id);
    void ReleaseTouch(TouchSlot& slot, Vec2 pos, bool canceled);
    void ReleaseAll();

    std::vector<Event> queue_;
    MouseState mouse_;
    std::array<TouchSlot, kMaxTouches> touches_{};
    int touchCount_ = 0;
    int primaryId_ = -1;
    bool primaryActive_ = false;
    bool primaryHeld_ = false;
    bool primaryDown_ = false;
    bool primaryUp_ = false;
    Vec2 primaryPos_{0.f};
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::bitset<kKeys> keysHeld_, keysDown_, keysUp_;
    static constexpr size_t kPad = static_cast<size_t>(GamepadButton::Count);
    std::bitset<kPad> padHeld_, padDown_, padUp_;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
    bool gamepadConnected_ = false;
};

}  // namespace engine
