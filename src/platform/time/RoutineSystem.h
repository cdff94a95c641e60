#pragma once
// Runs routines (Task) and delayed method calls on the main thread, at order 0
// of every phase: fixed-step waits resume in OnFixedStep (before physics),
// time, frame and predicate waits and then delayed calls in OnUpdate (after the
// Update hooks, before tweens), end-of-frame waits in OnEndOfFrame.
//
// Object-bound routines (started with an owner) end when the owner's object
// leaves the active hierarchy or the owner is destroyed; disabling only the
// component does not stop them. Free routines end only through their waits'
// tokens, or when the runtime goes away. Ending a routine frees its frame: no
// code of it runs after the wait it was parked on.
//
// Delayed calls (Invoke) use game time and are identified by target and
// method. They keep running while the target's object is inactive and end
// when the target is destroyed. A repeating call runs at most once per frame.
#include <coroutine>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/scene/System.h"
#include "platform/time/Routine.h"
#include "platform/time/Task.h"
#include "platform/time/Wait.h"

namespace engine {

class Behaviour;
class Component;

class RoutineSystem final : public System {
public:
    using Method = void (Behaviour::*)();

    RoutineSystem();
    ~RoutineSystem() override;
    int Order() const override { return 0; }

    // Starts the task now (it runs up to its first wait). With an owner, the
    // routine is bound to it; an owner outside the active hierarchy (or being
    // destroyed) refuses: one warning, the task is dropped unrun.
    Routine Start(Task task, Component* owner = nullptr);
    void Stop(const Routine& routine);
    void StopAll(Component& owner);
    // Stops the routine only if it is bound to `owner`.
    void StopOwned(Component& owner, const Routine& routine);
    bool IsRunning(const Routine& routine) const;
    std::size_t RunningCount() const { return slots_.size() - free_.size(); }

    // Calls (target.*method)() after `delay` seconds of game time, then every
    // `rate` seconds when rate >= 0 (0 = every frame).
    void Invoke(Behaviour& target, Method method, double delay, double rate = -1.0);
    void CancelInvoke(Behaviour& target, Method method);
    void CancelInvokes(Behaviour& target);
    bool IsInvoking(const Behaviour& target, Method method) const;
    bool IsInvoking(const Behaviour& target) const;

    // The system of the current runtime, created on first use (null without a runtime).
    static RoutineSystem* Current();

    void OnFixedStep(float fixedDt) override;
    void OnUpdate(float dt, float unscaledDt) override;
    void OnEndOfFrame() override;
    void OnObjectDeactivated(GameObject& go) override;
    void OnComponentDestroyed(Component& c) override;
    void OnObjectDestroyed(GameObject& go) override;
    void OnShutdown() override;

    // Used by the waits (Wait.h).
    void Suspend(std::uint32_t slot, std::coroutine_handle<> leaf, detail::WaitSpec& spec, bool* result);
    std::uint64_t Serial() const { return serial_; }

private:
    enum class List : std::uint8_t { None, Frame, Fixed, End };
    struct Slot {
        Task::Handle root;
        std::coroutine_handle<> leaf;
        std::uint32_t generation = 0;
        bool used = false;
        bool running = false;
        bool stopRequested = false;
        List list = List::None;
        detail::WaitKind kind = detail::WaitKind::Frames;
        double due = 0.0;         // time or frame number the wait ends at
        std::uint64_t since = 0;  // frame (or fixed step) the wait began in
        bool (*pred)(void*) = nullptr;
        void* ctx = nullptr;
        CancellationToken token;
        bool* result = nullptr;
        Component* owner = nullptr;
        std::int32_t prevOwned = -1, nextOwned = -1;
    };
    struct Ref {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct Call {
        Behaviour* target;
        Method method;
        double due;
        double rate;  // < 0: once
        std::uint64_t id;
        bool live;
    };

    std::uint32_t Acquire();
    void Free(std::uint32_t index);
    void Resume(std::uint32_t index, bool result);
    void Tick(std::vector<Ref>& list, List which);
    bool Ready(const Slot& s) const;
    void Unlink(Slot& s, std::uint32_t index);
    void DropCalls(Component& target);
    void RunCalls();
    Routine HandleOf(std::uint32_t index) const;

    std::uint64_t serial_;
    std::deque<Slot> slots_;  // a deque keeps slots in place while routines start routines
    std::vector<std::uint32_t> free_;
    std::vector<Ref> frameWaits_, fixedWaits_, endWaits_, scratch_;
    std::vector<Call> calls_;
    std::size_t liveCalls_ = 0;
    bool runningCalls_ = false;
    std::uint64_t nextCallId_ = 1;
    std::uint64_t fixedSteps_ = 0;
    bool ticking_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
