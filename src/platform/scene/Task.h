#pragma once
// A routine written as a C++20 coroutine:
//
//   engine::Task Blink(CancellationToken ct) {
//       while (co_await engine::Seconds(0.5, ct)) Toggle();
//   }
//
// A Task does nothing until it is started: Behaviour::StartRoutine (bound to
// the object: it ends when the object is deactivated or destroyed), Forget()
// (free: it ends only through the tokens of its own waits, or with the
// runtime), or co_await from another Task (the caller resumes when it ends,
// within the same tick). A started routine runs at once up to its first wait
// and always resumes on the main thread, at the frame phase of its wait (see
// docs/runtime.md). Dropping a Task that was never started frees it unrun.
// Frames come from FramePool, so a warm start allocates nothing.
//
// Compiler fault (g++ 12.2): a co_await inside an if/while/for/switch
// condition, in a block that declares no local variable, is miscompiled (the
// frame is laid out differently by the creating and the resuming code). Such
// a Task is detected when it is created and refused with an engine assertion
// instead of crashing later. Declare a local at the top of the routine's body
// (`[[maybe_unused]] int step = 0;` will do) or keep the co_await's result in
// a variable first (`bool ok = co_await ...; if (!ok) ...`).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/scene/FramePool.h"

namespace engine {

class RoutineSystem;

namespace detail {
// The frame most recently allocated on this thread (see Task::Miscompiled).
inline thread_local void* g_lastFrame = nullptr;
// Reports a refused miscompiled Task (RoutineSystem.cpp).
void ReportMiscompiledTask();
// Such a frame is left alone for good; this tells the leak checker so.
void AbandonMiscompiledFrame(void* allocation) noexcept;
// Tells the routine system that the routine it is resuming has ended.
void NoteRoutineFinished(RoutineSystem* system) noexcept;
}  // namespace detail

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            if (auto c = h.promise().continuation) return c;
            if (h.promise().system) detail::NoteRoutineFinished(h.promise().system);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Task get_return_object() noexcept {
            Handle h = Handle::from_promise(*this);
            // A well-formed frame starts where it was allocated.
            const bool miscompiled = h.address() != detail::g_lastFrame;
            if (miscompiled) detail::AbandonMiscompiledFrame(detail::g_lastFrame);
            return Task(h, miscompiled);
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // Routines must not throw: there is no one to catch it on the main loop.
        void unhandled_exception() const noexcept { std::terminate(); }
        static void* operator new(std::size_t size) {
            void* p = FramePool::Allocate(size);
            detail::g_lastFrame = p;
            return p;
        }
        static void operator delete(void* p, std::size_t size) noexcept { FramePool::Free(p, size); }

        // The routine this frame belongs to (set when started or awaited).
        RoutineSystem* system = nullptr;
        std::uint32_t slot = 0;
        // The Task awaiting this one, resumed when this one ends.
        std::coroutine_handle<> continuation;
    };

    // Awaiting a Task from a Task: the child joins the caller's routine.
    struct Awaiter {
        Handle child;
        bool miscompiled = false;
        bool await_ready() const noexcept {
            if (miscompiled) detail::ReportMiscompiledTask();
            return miscompiled || !child || child.done();
        }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            static_assert(std::is_same_v<P, promise_type>, "a Task can only be awaited from a Task");
            child.promise().system = parent.promise().system;
            child.promise().slot = parent.promise().slot;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };

    Task() = default;
    Task(Task&& o) noexcept
        : h_(std::exchange(o.h_, {})), miscompiled_(std::exchange(o.miscompiled_, false)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Drop();
            h_ = std::exchange(o.h_, {});
            miscompiled_ = std::exchange(o.miscompiled_, false);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Drop(); }

    // True while this object still owns an unstarted (or awaited) coroutine.
    bool Valid() const { return static_cast<bool>(h_); }
    // The compiler fault above: such a frame is never run nor freed (it cannot
    // be touched safely); starting or awaiting it asserts and does nothing.
    bool Miscompiled() const { return miscompiled_; }

    // Starts it as a free routine on the current runtime and lets go of it.
    void Forget() &&;

    Awaiter operator co_await() && noexcept { return Awaiter{h_, miscompiled_}; }

    // The routine system takes ownership of the frame when it starts it.
    Handle Release() noexcept { return std::exchange(h_, {}); }

private:
    Task(Handle h, bool miscompiled) noexcept : h_(h), miscompiled_(miscompiled) {}
    void Drop() noexcept {
        if (h_ && !miscompiled_) h_.destroy();
        h_ = {};
    }
    Handle h_;
    bool miscompiled_ = false;
};

}  // namespace engine
