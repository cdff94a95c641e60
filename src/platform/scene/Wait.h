#pragma once
// The waits a Task can co_await. Each takes an optional CancellationToken and
// yields bool: true when the wait ran out, false when its token was cancelled
// (already cancelled at the co_await: false at once, without suspending).
//
//   Seconds(s)             s seconds of game time (Time::deltaTime, scaled)
//   UnscaledSeconds(s)     s seconds of real frame time (ignores the time scale)
//   Milliseconds(ms)       ms / 1000 seconds of game time
//   UnscaledMilliseconds   the same in unscaled time
//   NextFrame()            the next frame's update phase
//   Frames(n)              n frames later (n <= 0: no wait)
//   NextFixedStep()        the next fixed step, before physics
//   EndOfFrame()           this frame's end-of-frame phase (next frame's if already past)
//   Until(pred)            the first frame update where pred() holds (no wait if it holds now)
//
// Time and frame waits resume in the routine system's OnUpdate, after every
// Update hook; a wait always lasts at least until the next frame, so a zero
// delay means "next frame". Cancellation is noticed at the wait's own phase
// (fixed-step waits also in the frame update, so a paused game still ends them).
#include <coroutine>
#include <type_traits>
#include <utility>

#include "platform/log/Assert.h"
#include "platform/scene/CancellationToken.h"
#include "platform/scene/RoutineSystem.h"
#include "platform/scene/Task.h"
#include "platform/scene/WaitSpec.h"

namespace engine {

namespace detail {
// Parks the routine owning `h` until the wait is over.
inline void SuspendRoutine(Task::Handle h, WaitSpec& wait) noexcept {
    RoutineSystem* sys = h.promise().system;
    ENGINE_ASSERT(sys != nullptr, "a wait was awaited outside a started routine");
    if (sys) sys->Suspend(h.promise().slot, h, wait);
}
}  // namespace detail

class Wait {
public:
    explicit Wait(detail::WaitSpec wait) : spec_(std::move(wait)) {}

    bool await_ready() noexcept {
        if (spec_.token.IsCancellationRequested()) {
            spec_.result = false;
            return true;
        }
        return spec_.kind == detail::WaitKind::Frames && spec_.amount < 1.0;
    }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        static_assert(std::is_same_v<P, Task::promise_type>,
                      "engine waits can only be awaited inside a Task");
        detail::SuspendRoutine(h, spec_);
    }
    bool await_resume() const noexcept { return spec_.result; }

private:
    detail::WaitSpec spec_;
};

template <typename F>
class WaitUntil {
public:
    WaitUntil(F pred, CancellationToken token) : pred_(std::move(pred)) { spec_.token = std::move(token); }

    bool await_ready() noexcept {
        if (spec_.token.IsCancellationRequested()) {
            spec_.result = false;
            return true;
        }
        return static_cast<bool>(pred_());
    }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        static_assert(std::is_same_v<P, Task::promise_type>,
                      "engine waits can only be awaited inside a Task");
        spec_.kind = detail::WaitKind::Until;
        // The awaiter lives in the suspended frame, so the predicate stays put.
        spec_.pred = [](void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->pred_()); };
        spec_.ctx = this;
        detail::SuspendRoutine(h, spec_);
    }
    bool await_resume() const noexcept { return spec_.result; }

private:
    F pred_;
    detail::WaitSpec spec_;
};

inline Wait Seconds(double seconds, CancellationToken ct = {}) {
    return Wait({detail::WaitKind::ScaledTime, true, seconds, std::move(ct)});
}
inline Wait UnscaledSeconds(double seconds, CancellationToken ct = {}) {
    return Wait({detail::WaitKind::UnscaledTime, true, seconds, std::move(ct)});
}
inline Wait Milliseconds(double ms, CancellationToken ct = {}) {
    return Wait({detail::WaitKind::ScaledTime, true, ms / 1000.0, std::move(ct)});
}
inline Wait UnscaledMilliseconds(double ms, CancellationToken ct = {}) {
    return Wait({detail::WaitKind::UnscaledTime, true, ms / 1000.0, std::move(ct)});
}
// The plain yield, the most common wait of all, has a lean path of its own.
class NextFrameWait {
public:
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        static_assert(std::is_same_v<P, Task::promise_type>,
                      "engine waits can only be awaited inside a Task");
        RoutineSystem* sys = h.promise().system;
        ENGINE_ASSERT(sys != nullptr, "a wait was awaited outside a started routine");
        if (sys) sys->SuspendForNextFrame(h.promise().slot, h);
    }
    bool await_resume() const noexcept { return true; }
};

inline NextFrameWait NextFrame() {
    return {};
}
inline Wait NextFrame(CancellationToken ct) {
    return Wait({detail::WaitKind::Frames, true, 1.0, std::move(ct)});
}
inline Wait Frames(int n, CancellationToken ct = {}) {
    return Wait({detail::WaitKind::Frames, true, static_cast<double>(n), std::move(ct)});
}
inline Wait NextFixedStep(CancellationToken ct = {}) {
    return Wait({detail::WaitKind::FixedStep, true, 0.0, std::move(ct)});
}
inline Wait EndOfFrame(CancellationToken ct = {}) {
    return Wait({detail::WaitKind::EndOfFrame, true, 0.0, std::move(ct)});
}
template <typename F>
WaitUntil<std::decay_t<F>> Until(F&& pred, CancellationToken ct = {}) {
    return WaitUntil<std::decay_t<F>>(std::forward<F>(pred), std::move(ct));
}

}  // namespace engine
