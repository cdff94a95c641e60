/*
 * Turns a driver's actions into input system events and, when a record is attached, notes each one
 * with its frame number. BeginFrame must come before the pushes of a frame, because it supplies
 * the runtime and the number. Apply sends recorded entries through the same methods, so a replay
 * produces the same pushes as the original calls.
 */
#include "app/bot/BotHands.h"

#include "platform/input/InputSystem.h"
#include "platform/scene/Runtime.h"

namespace om {

void BotHands::BeginFrame(engine::Runtime& runtime, long long frame) {
    runtime_ = &runtime;
    frame_ = frame;
}

void BotHands::Note(InputRecord::Kind kind, engine::Vec2 value, int code, bool down) {
    if (!record_) return;
    InputRecord::Entry e;
    e.frame = frame_;
    e.kind = kind;
    e.value = value;
    e.code = code;
    e.down = down;
    record_->entries.push_back(e);
}

void BotHands::Apply(const InputRecord::Entry& e) {
    switch (e.kind) {
        case InputRecord::Kind::Stick:
            Stick(e.value);
            break;
        case InputRecord::Kind::Down:
            PointerDown(e.value);
            break;
        case InputRecord::Kind::Up:
            PointerUp(e.value);
            break;
        case InputRecord::Kind::Key:
            Key(static_cast<engine::Key>(e.code), e.down);
            break;
    }
}

void BotHands::Stick(engine::Vec2 axes) {
    // stick_ starts at zero, so a centred stick pushes nothing until it first moves. The gamepad
    // is announced with that first push; the connection is not recorded, as a replayed Stick makes
    // it again.
    if (!runtime_ || axes == stick_) return;
    auto& input = runtime_->GetOrAddSystem<engine::InputSystem>();
    if (!padConnected_) {
        input.PushGamepadConnected(true);
        padConnected_ = true;
    }
    input.PushGamepadAxis(engine::GamepadAxis::LeftX, axes.x);
    input.PushGamepadAxis(engine::GamepadAxis::LeftY, axes.y);
    stick_ = axes;
    Note(InputRecord::Kind::Stick, axes);
}

void BotHands::PointerDown(engine::Vec2 screen) {
    if (!runtime_) return;
    auto& input = runtime_->GetOrAddSystem<engine::InputSystem>();
    input.PushMouseMove(screen);
    input.PushMouseButton(engine::MouseButton::Left, true, screen);
    pointerHeld_ = true;
    // Kept so that ReleaseAll can lift the pointer where it was pressed.
    pointerAt_ = screen;
    Note(InputRecord::Kind::Down, screen);
}

void BotHands::PointerUp(engine::Vec2 screen) {
    if (!runtime_) return;
    auto& input = runtime_->GetOrAddSystem<engine::InputSystem>();
    input.PushMouseMove(screen);
    input.PushMouseButton(engine::MouseButton::Left, false, screen);
    pointerHeld_ = false;
    Note(InputRecord::Kind::Up, screen);
}

void BotHands::Key(engine::Key key, bool down) {
    if (!runtime_) return;
    runtime_->GetOrAddSystem<engine::InputSystem>().PushKey(key, down);
    Note(InputRecord::Kind::Key, engine::Vec2(0.f), static_cast<int>(key), down);
}

void BotHands::ReleaseAll() {
    // Goes through Stick and PointerUp, so the releases are recorded as well and repeated calls
    // add nothing.
    Stick(engine::Vec2(0.f));
    if (pointerHeld_) PointerUp(pointerAt_);
}

}  // namespace om
