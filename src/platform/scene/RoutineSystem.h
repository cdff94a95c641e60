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
#include <utility>
#include <vector>

#include "platform/scene/System.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Time.h"
#include "platform/scene/Task.h"
#include "platform/scene/WaitSpec.h"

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

    void OnFrameStart() override;
    void OnFixedStep(float fixedDt) override;
    void OnUpdate(float dt, float unscaledDt) override;
    void OnEndOfFrame() override;
    void OnObjectDeactivated(GameObject& go) override;
    void OnComponentDestroyed(Component& c) override;
    void OnObjectDestroyed(GameObject& go) override;
    void OnShutdown() override;

    // Used by the waits and Task (Wait.h, Task.h).
    void Suspend(std::uint32_t slot, std::coroutine_handle<> leaf, detail::WaitSpec& wait) {
        const TimeState& t = *time_;
        WaitList& list = wait.kind == detail::WaitKind::FixedStep    ? fixedWaits_
                         : wait.kind == detail::WaitKind::EndOfFrame ? endWaits_
                                                                     : frameWaits_;
        // Filled in place: an entry built elsewhere and copied stalls on the copy.
        WaitEntry& e = list.Add();
        e.leaf = leaf;
        e.wait = &wait;
        e.cancel = wait.token.RawState();
        e.slot = slot;
        e.generation = generations_[slot];
        e.since = static_cast<std::uint32_t>(t.frameCount);
        e.kind = wait.kind;
        switch (wait.kind) {
            case detail::WaitKind::ScaledTime:
                e.due = t.time + NonNegative(wait.amount);
                break;
            case detail::WaitKind::UnscaledTime:
                e.due = t.unscaledTime + NonNegative(wait.amount);
                break;
            case detail::WaitKind::Frames:
                e.due = static_cast<double>(t.frameCount) + NonNegative(wait.amount);
                break;
            case detail::WaitKind::FixedStep:
                e.since = fixedSteps_;
                [[fallthrough]];
            default:
                e.due = 0.0;
                break;
        }
    }
    void SuspendForNextFrame(std::uint32_t slot, std::coroutine_handle<> leaf) {
        // A routine that yields again while being resumed from its yield keeps
        // its entry; any other yield waits for the next frame's start.
        if (slot == reuseSlot_) {
            reuseLeaf_ = leaf;
            reuseSlot_ = kNoSlot;
            return;
        }
        YieldLater(slot, leaf);
    }
    void YieldLater(std::uint32_t slot, std::coroutine_handle<> leaf);  // kept out of line: the rare path
    void NoteFinished() { current_->finished = true; }
    std::uint64_t Serial() const { return serial_; }

private:
    enum class Phase : std::uint8_t { Frame, Fixed, End };
    // A parked routine. Everything a tick needs is here, so waiting and
    // resuming touch this entry, the generation table and the frame only.
    struct WaitEntry {
        std::coroutine_handle<> leaf;
        detail::WaitSpec* wait;             // in the frame
        const detail::CancelState* cancel;  // the wait's token, owned by wait
        double due;                         // time or frame number the wait ends at
        std::uint32_t slot;
        std::uint32_t generation;
        std::uint32_t since;  // frame (or fixed step) the wait began in
        detail::WaitKind kind;
    };
    // A plain NextFrame() (no token): it always ends in the next frame's update.
    struct YieldEntry {
        std::coroutine_handle<> leaf;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    // A growable array of trivially copyable entries with an inline push.
    template <typename E>
    class List {
    public:
        List() = default;
        List(const List&) = delete;
        List& operator=(const List&) = delete;
        ~List() { delete[] data_; }
        void Push(const E& e) { Add() = e; }
        E& Add() {
            if (size_ == capacity_) Grow();
            return data_[size_++];
        }
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const E& operator[](std::size_t i) const { return data_[i]; }
        void clear() { size_ = 0; }
        void Set(std::size_t i, const E& e) { data_[i] = e; }
        void Truncate(std::size_t n) { size_ = n; }
        void swap(List& o) noexcept {
            std::swap(data_, o.data_);
            std::swap(size_, o.size_);
            std::swap(capacity_, o.capacity_);
        }

    private:
        void Grow() {
            std::size_t cap = capacity_ ? capacity_ * 2 : 64;
            E* bigger = new E[cap];
            for (std::size_t i = 0; i < size_; ++i) bigger[i] = data_[i];
            delete[] data_;
            data_ = bigger;
            capacity_ = cap;
        }
        E* data_ = nullptr;
        std::size_t size_ = 0, capacity_ = 0;
    };
    using WaitList = List<WaitEntry>;
    using YieldList = List<YieldEntry>;
    static double NonNegative(double v) { return v > 0.0 ? v : 0.0; }  // also maps NaN to 0

    struct RunRecord {
        std::uint32_t slot;
        bool finished;
        RunRecord* outer;
    };
    static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

    // The cold side of a routine.
    struct Slot {
        Task::Handle root;
        Component* owner = nullptr;
        std::int32_t prevOwned = -1, nextOwned = -1;
        bool used = false;
        bool stopRequested = false;
    };
    struct Call {
        Behaviour* target;
        Method method;
        double due;
        double rate;  // < 0: once
        bool live;
    };

    std::uint32_t Acquire();
    void Free(std::uint32_t index);
    void Resume(const WaitEntry& e, bool result) {
        e.wait->result = result;
        Run(e.slot, e.leaf);
    }
    void Run(std::uint32_t index, std::coroutine_handle<> leaf) {
        // The chain of routines being resumed lives on the C++ stack: a
        // routine may start another, which then runs inside this one.
        RunRecord rec{index, false, current_};
        current_ = &rec;
        leaf.resume();
        current_ = rec.outer;
        if (rec.finished || (pendingStops_ > 0 && slots_[index].stopRequested)) Free(index);
    }
    bool IsRunningNow(std::uint32_t index) const;
    void Tick(WaitList& list, Phase which);
    void TickYields();
    bool Ready(const WaitEntry& e, Phase which) const;
    void Unlink(Slot& s, std::uint32_t index);
    void DropCalls(Component& target);
    void RunCalls();
    Routine HandleOf(std::uint32_t index) const;
    const TimeState& Now() const { return *time_; }

    std::uint64_t serial_;
    const TimeState* time_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> generations_;  // per slot; bumped when a slot is freed
    std::vector<std::uint32_t> free_;
    WaitList frameWaits_, fixedWaits_, endWaits_, scratch_;
    // Yields due in this frame's update; yields begun during a frame wait in
    // yieldsPending_ until the next frame's start.
    YieldList yields_, yieldsPending_;
    RunRecord* current_ = nullptr;  // innermost routine being resumed
    std::uint64_t frees_ = 0;       // routines freed so far
    std::uint64_t cleanAt_ = 0;     // frees_ when yields_ last held no stale entry
    // The routine resumed from its yield entry; cleared when it yields again.
    std::uint32_t reuseSlot_ = kNoSlot;
    std::coroutine_handle<> reuseLeaf_;
    std::size_t pendingStops_ = 0;
    std::vector<Call> calls_;
    std::size_t liveCalls_ = 0;
    bool runningCalls_ = false;
    std::uint32_t fixedSteps_ = 0;
    bool ticking_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
