/*
 * Queues events from the Push calls and turns them into per-frame state. OnBeginFrame clears the
 * last frame's edges, ages the touches, then applies the queue; the queries only read the result.
 * Held state carries over between frames, while down and up flags last for one. The primary touch
 * is tracked apart from the mouse, and the two are merged only when queried. The queue has no
 * lock, so pushes must not run at the same time as OnBeginFrame.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"

namespace engine {

InputSystem::InputSystem() {
    // Clearing the queue each frame keeps its capacity, so only a burst beyond the largest so far
    // allocates.
    queue_.reserve(128);
}

InputSystem* InputSystem::Current() {
    return CurrentSystem<InputSystem>();
}

// ---------------------------------------------------------------- injection

void InputSystem::PushMouseMove(Vec2 screen) {
    Push({Kind::MouseMove, false, 0, 0, screen, 0.f});
}
void InputSystem::PushMouseButton(MouseButton button, bool down, Vec2 screen) {
    Push({Kind::MouseButton, down, static_cast<std::uint8_t>(button), 0, screen, 0.f});
}
void InputSystem::PushMouseWheel(float lines) {
    Push({Kind::MouseWheel, false, 0, 0, {}, lines});
}
void InputSystem::PushTouchDown(int fingerId, Vec2 screen) {
    Push({Kind::TouchDown, true, 0, fingerId, screen, 0.f});
}
void InputSystem::PushTouchMove(int fingerId, Vec2 screen) {
    Push({Kind::TouchMove, true, 0, fingerId, screen, 0.f});
}
void InputSystem::PushTouchUp(int fingerId, Vec2 screen, bool canceled) {
    // The cancel flag travels as the event kind; both kinds end up in ReleaseTouch.
    Push({canceled ? Kind::TouchCancel : Kind::TouchUp, false, 0, fingerId, screen, 0.f});
}
void InputSystem::PushKey(Key key, bool down) {
    // Apply indexes the key sets with this code unchecked, so None and out-of-range keys have to
    // stop here.
    if (key == Key::None || key >= Key::Count) return;
    Push({Kind::Key, down, static_cast<std::uint8_t>(key), 0, {}, 0.f});
}
void InputSystem::PushGamepadAxis(GamepadAxis axis, float value) {
    // The same holds for axes_: the range test here is what guards the write in Apply.
    if (axis >= GamepadAxis::Count) return;
    Push({Kind::PadAxis, false, static_cast<std::uint8_t>(axis), 0, {}, value});
}
void InputSystem::PushGamepadButton(GamepadButton button, bool down) {
    if (button >= GamepadButton::Count) return;
    Push({Kind::PadButton, down, static_cast<std::uint8_t>(button), 0, {}, 0.f});
}
void InputSystem::PushGamepadConnected(bool connected) {
    Push({Kind::PadConnected, connected, 0, 0, {}, 0.f});
}
void InputSystem::PushFocusLost() {
    Push({Kind::FocusLost, false, 0, 0, {}, 0.f});
}

// ---------------------------------------------------------------- frame

void InputSystem::OnBeginFrame(float) {
    keysDown_.reset();
    keysUp_.reset();
    padDown_.reset();
    padUp_.reset();
    mouse_.down = {};
    mouse_.up = {};
    mouse_.delta = Vec2(0.f);
    mouse_.wheel = 0.f;
    primaryDown_ = false;
    primaryUp_ = false;

    // Drop the touches reported as ended last frame; a tap that began and ended
    // within one frame reports its end now.
    int kept = 0;
    // Compacts in place: kept never passes i, so no slot is overwritten before it is read. The
    // remaining touches keep their order, but their indices can shift, so a finger is followed by
    // fingerId and not by index.
    for (int i = 0; i < touchCount_; ++i) {
        TouchSlot& s = touches_[static_cast<size_t>(i)];
        if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled) continue;
        s.touch.deltaPosition = Vec2(0.f);
        // The slot lives one more frame with its ending phase; the check above drops it in the
        // frame after.
        if (s.endPending) {
            s.touch.phase = s.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            s.endPending = s.cancelPending = false;
        } else {
            s.touch.phase = TouchPhase::Stationary;
        }
        touches_[static_cast<size_t>(kept++)] = s;
    }
    touchCount_ = kept;
    // primaryActive_ outlasts the release by one frame, so mousePosition() still gives the
    // finger's place while the button's up edge is reported. This has to run before the queue is
    // applied, or a release would lose that position in its own frame.
    if (!primaryHeld_) primaryActive_ = false;

    for (const Event& e : queue_) Apply(e);
    queue_.clear();
}

InputSystem::TouchSlot* InputSystem::FindTouch(int id) {
    for (int i = 0; i < touchCount_; ++i) {
        TouchSlot& s = touches_[static_cast<size_t>(i)];
        // A lifted finger no longer matches, even while its slot still waits to report the end, so
        // the same id coming down again gets a new slot.
        if (s.touch.fingerId == id && s.touch.phase != TouchPhase::Ended &&
            s.touch.phase != TouchPhase::Canceled && !s.endPending)
            return &s;
    }
    return nullptr;
}

void InputSystem::ReleaseTouch(TouchSlot& s, Vec2 pos, bool canceled) {
    s.touch.deltaPosition += pos - s.touch.position;
    s.touch.position = pos;
    // A touch has one phase per frame, so ending it now would overwrite Began. The flags hold the
    // ending for the next OnBeginFrame.
    if (s.touch.phase == TouchPhase::Began) {
        s.endPending = true;
        s.cancelPending = canceled;
    } else {
        s.touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    }
    // The button edge is not delayed like the phase: a quick tap by the primary finger sets
    // primaryDown_ and primaryUp_ in the same frame.
    if (primaryHeld_ && s.touch.fingerId == primaryId_) {
        primaryHeld_ = false;
        primaryUp_ = true;
        primaryPos_ = pos;
    }
}

// Releases with up edges rather than just clearing, so code that waits for a release gets one.
// Touches end as canceled at their last position, and the axes return to 0.
void InputSystem::ReleaseAll() {
    for (size_t k = 0; k < kKeys; ++k)
        if (keysHeld_[k]) keysUp_[k] = true;
    keysHeld_.reset();
    for (size_t b = 0; b < 3; ++b)
        if (mouse_.held[b]) {
            mouse_.held[b] = false;
            mouse_.up[b] = true;
        }
    for (int i = 0; i < touchCount_; ++i) {
        TouchSlot& s = touches_[static_cast<size_t>(i)];
        // Touches that ended earlier in the same frame keep their own outcome instead of turning
        // into cancels.
        if (s.touch.phase != TouchPhase::Ended && s.touch.phase != TouchPhase::Canceled && !s.endPending)
            ReleaseTouch(s, s.touch.position, true);
    }
    for (size_t b = 0; b < kPad; ++b)
        if (padHeld_[b]) padUp_[b] = true;
    padHeld_.reset();
    axes_ = {};
}

void InputSystem::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::MouseMove:
            // Deltas add up over the frame's events: x going from 10 to 14 to 20 gives 4 + 6 = 10.
            mouse_.delta += e.pos - mouse_.position;
            mouse_.position = e.pos;
            mouse_.present = true;
            break;
        case Kind::MouseButton: {
            mouse_.delta += e.pos - mouse_.position;
            mouse_.position = e.pos;
            mouse_.present = true;
            const size_t b = e.code;
            // Other buttons still update the position above, but have no held state or edges.
            if (b >= 3) break;
            if (e.down && !mouse_.held[b]) {
                mouse_.held[b] = true;
                mouse_.down[b] = true;
            } else if (!e.down && mouse_.held[b]) {
                mouse_.held[b] = false;
                mouse_.up[b] = true;
            }
            break;
        }
        case Kind::MouseWheel:
            mouse_.wheel += e.value;
            break;
        case Kind::TouchDown: {
            if (TouchSlot* s = FindTouch(e.id)) {  // a repeated down: treat as a move
                s->touch.deltaPosition += e.pos - s->touch.position;
                s->touch.position = e.pos;
                break;
            }
            // Touches that ended in this frame still take up a slot until the next OnBeginFrame,
            // so they count towards the limit.
            if (touchCount_ >= kMaxTouches) {
                Log::Warn("input: more than {} touches, finger {} ignored", kMaxTouches, e.id);
                break;
            }
            TouchSlot& s = touches_[static_cast<size_t>(touchCount_++)];
            // Slots are reused, so the reset clears phase, delta and pending flags left by an
            // earlier finger.
            s = TouchSlot{};
            s.touch.fingerId = e.id;
            s.touch.position = e.pos;
            s.touch.phase = TouchPhase::Began;
            // The primary is chosen only when a finger comes down. If the first finger lifts while
            // a second stays, the second does not take over; the next new finger does.
            if (!primaryHeld_) {
                primaryId_ = e.id;
                primaryHeld_ = true;
                primaryActive_ = true;
                primaryDown_ = true;
                primaryPos_ = e.pos;
            }
            break;
        }
        case Kind::TouchMove: {
            TouchSlot* s = FindTouch(e.id);
            if (!s) break;
            s->touch.deltaPosition += e.pos - s->touch.position;
            s->touch.position = e.pos;
            // A finger that moves in its first frame stays Began; only deltaPosition shows the
            // movement.
            if (s->touch.phase == TouchPhase::Stationary) s->touch.phase = TouchPhase::Moved;
            if (primaryHeld_ && e.id == primaryId_) primaryPos_ = e.pos;
            break;
        }
        case Kind::TouchUp:
        case Kind::TouchCancel:
            if (TouchSlot* s = FindTouch(e.id)) ReleaseTouch(*s, e.pos, e.kind == Kind::TouchCancel);
            break;
        case Kind::Key: {
            const size_t k = e.code;
            // A repeated down for a held key, such as keyboard auto-repeat, changes nothing, so
            // keysDown_ marks new presses only. A press and release in one frame set both edges
            // and leave the key not held.
            if (e.down && !keysHeld_[k]) {
                keysHeld_[k] = true;
                keysDown_[k] = true;
            } else if (!e.down && keysHeld_[k]) {
                keysHeld_[k] = false;
                keysUp_[k] = true;
            }
            break;
        }
        case Kind::PadAxis:
            axes_[e.code] = e.value;
            break;
        case Kind::PadButton: {
            const size_t b = e.code;
            if (e.down && !padHeld_[b]) {
                padHeld_[b] = true;
                padDown_[b] = true;
            } else if (!e.down && padHeld_[b]) {
                padHeld_[b] = false;
                padUp_[b] = true;
            }
            break;
        }
        case Kind::PadConnected:
            gamepadConnected_ = e.down;
            // Without this, buttons held at the moment of disconnecting would stay held and the
            // last stick position would persist.
            if (!e.down) {
                for (size_t b = 0; b < kPad; ++b)
                    if (padHeld_[b]) padUp_[b] = true;
                padHeld_.reset();
                axes_ = {};
            }
            break;
        case Kind::FocusLost:
            ReleaseAll();
            break;
    }
}

// ---------------------------------------------------------------- queries

Vec2 InputSystem::mousePosition() const {
    return primaryActive_ ? primaryPos_ : mouse_.position;
}

bool InputSystem::GetMouseButton(int button) const {
    if (button < 0 || button >= 3) return false;
    return mouse_.held[static_cast<size_t>(button)] || (button == 0 && primaryHeld_);
}
bool InputSystem::GetMouseButtonDown(int button) const {
    if (button < 0 || button >= 3) return false;
    return mouse_.down[static_cast<size_t>(button)] || (button == 0 && primaryDown_);
}
bool InputSystem::GetMouseButtonUp(int button) const {
    if (button < 0 || button >= 3) return false;
    // Mouse and finger count separately: if both hold button 0 and one lifts, this is true while
    // GetMouseButton(0) also stays true.
    return mouse_.up[static_cast<size_t>(button)] || (button == 0 && primaryUp_);
}

const Touch& InputSystem::GetTouch(int index) const {
    ENGINE_ASSERT(index >= 0 && index < touchCount_, "touch index out of range");
    // If execution continues past the assert, a bad index gets a shared default touch instead of a
    // stale slot or a read outside the array.
    if (index < 0 || index >= touchCount_) {
        static const Touch none{};
        return none;
    }
    return touches_[static_cast<size_t>(index)].touch;
}

}  // namespace engine
