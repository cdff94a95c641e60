#include "platform/scene/RoutineSystem.h"

#include <algorithm>
#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace engine {
namespace {

// Frame times are sums of float deltas; this absorbs their rounding so a
// 1 s wait at 50 Hz ends on the 50th frame, not the 51st.
constexpr double kTimeSlack = 1e-5;

// How far ahead a tick touches the frames it is about to resume.
constexpr std::size_t kPrefetch = 4;

std::atomic<std::uint64_t> g_serial{0};

}  // namespace

void detail::NoteRoutineFinished(RoutineSystem* system) noexcept {
    system->NoteFinished();
}

void detail::AbandonMiscompiledFrame([[maybe_unused]] void* allocation) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(allocation);
#endif
}

void detail::ReportMiscompiledTask() {
    ENGINE_ASSERT(
        false,
        "this routine was miscompiled (g++ 12.2: co_await in a condition, in a block without a local "
        "variable) and is not run; declare a local at the top of its body, see Task.h");
}

void Task::Forget() && {
    RoutineSystem* sys = RoutineSystem::Current();
    ENGINE_ASSERT(sys != nullptr, "Task::Forget needs a running Runtime");
    if (sys) sys->Start(std::move(*this));
}

// ---------------------------------------------------------------- handle

static RoutineSystem* SystemOf(std::uint64_t serial) {
    if (serial == 0) return nullptr;
    Runtime* rt = Runtime::Current();
    RoutineSystem* sys = rt ? rt->GetSystem<RoutineSystem>() : nullptr;
    return sys && sys->Serial() == serial ? sys : nullptr;
}

bool Routine::IsRunning() const {
    RoutineSystem* sys = SystemOf(system_);
    return sys && sys->IsRunning(*this);
}

void Routine::Stop() {
    if (RoutineSystem* sys = SystemOf(system_)) sys->Stop(*this);
}

// ---------------------------------------------------------------- system

RoutineSystem::RoutineSystem() : serial_(++g_serial) {}

RoutineSystem::~RoutineSystem() {
    if (!shutDown_) OnShutdown();
}

RoutineSystem* RoutineSystem::Current() {
    return CurrentSystem<RoutineSystem>();
}

Routine RoutineSystem::HandleOf(std::uint32_t index) const {
    return Routine(serial_, index, generations_[index]);
}

std::uint32_t RoutineSystem::Acquire() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        generations_.push_back(0);
        // Every slot may be free at once: the free list grows with the table,
        // never later when routines end.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    slots_[index].used = true;
    return index;
}

void RoutineSystem::Unlink(Slot& s, std::uint32_t index) {
    if (!s.owner) return;
    if (s.prevOwned >= 0)
        slots_[static_cast<std::size_t>(s.prevOwned)].nextOwned = s.nextOwned;
    else if (s.owner->firstRoutine_ == static_cast<std::int32_t>(index))
        s.owner->firstRoutine_ = s.nextOwned;
    if (s.nextOwned >= 0) slots_[static_cast<std::size_t>(s.nextOwned)].prevOwned = s.prevOwned;
    s.prevOwned = s.nextOwned = -1;
    s.owner = nullptr;
}

void RoutineSystem::Free(std::uint32_t index) {
    Slot& s = slots_[index];
    Unlink(s, index);
    Task::Handle root = s.root;
    s.root = {};
    s.used = false;
    if (s.stopRequested) {
        s.stopRequested = false;
        --pendingStops_;
    }
    ++generations_[index];  // every wait entry of this life is now stale
    ++frees_;
    // The frame's destructors may start or stop other routines (and so move
    // slots_): the slot is released and not touched after this.
    if (root) root.destroy();
    free_.push_back(index);
}

Routine RoutineSystem::Start(Task task, Component* owner) {
    if (task.Miscompiled()) {
        detail::ReportMiscompiledTask();
        return {};
    }
    Task::Handle h = task.Release();
    if (!h) return {};
    if (shutDown_) {
        h.destroy();
        return {};
    }
    if (owner) {
        GameObject* go = owner->gameObject();
        if (!go || !go->activeInHierarchy() || owner->destroying_) {
            Log::Warn("StartRoutine: \"{}\" is inactive or being destroyed; the routine is not started",
                      go ? go->name() : std::string("?"));
            h.destroy();
            return {};
        }
    }
    if (!time_) time_ = &runtime().TimeData();
    std::uint32_t index = Acquire();
    Slot& s = slots_[index];
    s.root = h;
    if (owner) {
        s.owner = owner;
        s.prevOwned = -1;
        s.nextOwned = owner->firstRoutine_;
        if (s.nextOwned >= 0)
            slots_[static_cast<std::size_t>(s.nextOwned)].prevOwned = static_cast<std::int32_t>(index);
        owner->firstRoutine_ = static_cast<std::int32_t>(index);
    }
    h.promise().system = this;
    h.promise().slot = index;
    Routine handle = HandleOf(index);
    Run(index, h);
    return handle;
}

bool RoutineSystem::IsRunningNow(std::uint32_t index) const {
    for (const RunRecord* r = current_; r; r = r->outer)
        if (r->slot == index) return true;
    return false;
}

bool RoutineSystem::Ready(const WaitEntry& e, Phase which) const {
    if (which == Phase::End) return true;
    if (which == Phase::Fixed) return fixedSteps_ != e.since;
    const TimeState& t = Now();
    if (static_cast<std::uint32_t>(t.frameCount) == e.since) return false;  // never in the frame it began
    switch (e.kind) {
        case detail::WaitKind::ScaledTime:
            return t.time + kTimeSlack >= e.due;
        case detail::WaitKind::UnscaledTime:
            return t.unscaledTime + kTimeSlack >= e.due;
        case detail::WaitKind::Frames:
            return static_cast<double>(t.frameCount) >= e.due;
        case detail::WaitKind::Until:
            return e.wait->pred(e.wait->ctx);
        default:
            return true;
    }
}

void RoutineSystem::Tick(WaitList& list, Phase which) {
    ENGINE_ASSERT(!ticking_, "routine ticks do not nest");
    ticking_ = true;
    // Waits begun while this list is walked land in the emptied list: they
    // are looked at from the next tick on, never in the tick that made them.
    scratch_.swap(list);
    const bool cancelOnly = which == Phase::Fixed && !Now().inFixedStep;
    const std::size_t n = scratch_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetch < n) __builtin_prefetch(scratch_[i + kPrefetch].leaf.address());
        const WaitEntry& e = scratch_[i];                    // scratch_ does not change during the walk
        if (generations_[e.slot] != e.generation) continue;  // its routine ended
        const bool cancelled = e.cancel && e.cancel->cancelled;
        if (!cancelled && (cancelOnly || !Ready(e, which))) {
            list.Push(e);
            continue;
        }
        Resume(e, !cancelled);
    }
    scratch_.clear();
    ticking_ = false;
}

void RoutineSystem::YieldLater(std::uint32_t slot, std::coroutine_handle<> leaf) {
    YieldEntry& e = yieldsPending_.Add();
    e.leaf = leaf;
    e.slot = slot;
    e.generation = generations_[slot];
}

void RoutineSystem::OnFrameStart() {
    for (std::size_t i = 0; i < yieldsPending_.size(); ++i) yields_.Push(yieldsPending_[i]);
    yieldsPending_.clear();
}

void RoutineSystem::TickYields() {
    ENGINE_ASSERT(!ticking_, "routine ticks do not nest");
    ticking_ = true;
    // Walked and compacted in place: a routine that yields again keeps its
    // entry, so the common case writes nothing new.
    const std::size_t n = yields_.size();
    const std::uint64_t freesAtStart = frees_;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const YieldEntry e = yields_[i];
        // An entry can only be stale if some routine ended since the last walk.
        if (frees_ != cleanAt_ && generations_[e.slot] != e.generation) continue;
        RunRecord rec{e.slot, false, current_};
        current_ = &rec;
        reuseSlot_ = e.slot;
        e.leaf.resume();
        current_ = rec.outer;
        const bool yieldedAgain = reuseSlot_ == kNoSlot;
        reuseSlot_ = kNoSlot;
        if (rec.finished || (pendingStops_ > 0 && slots_[e.slot].stopRequested)) {
            Free(e.slot);
        } else if (yieldedAgain) {
            if (kept != i || reuseLeaf_ != e.leaf)
                yields_.Set(kept, YieldEntry{reuseLeaf_, e.slot, e.generation});
            ++kept;
        }
    }
    yields_.Truncate(kept);
    // With no routine ended during the walk, every entry left is live.
    if (frees_ == freesAtStart) cleanAt_ = frees_;
    ticking_ = false;
}

void RoutineSystem::OnFixedStep(float) {
    ++fixedSteps_;
    if (!fixedWaits_.empty()) Tick(fixedWaits_, Phase::Fixed);
}

void RoutineSystem::OnUpdate(float, float) {
    if (!yields_.empty()) TickYields();
    if (!frameWaits_.empty()) Tick(frameWaits_, Phase::Frame);
    if (!fixedWaits_.empty()) Tick(fixedWaits_, Phase::Fixed);  // cancellations only
    if (liveCalls_ > 0) RunCalls();
}

void RoutineSystem::OnEndOfFrame() {
    if (!endWaits_.empty()) Tick(endWaits_, Phase::End);
}

bool RoutineSystem::IsRunning(const Routine& r) const {
    if (r.system_ != serial_ || r.slot_ >= slots_.size()) return false;
    return generations_[r.slot_] == r.generation_ && slots_[r.slot_].used && !slots_[r.slot_].stopRequested;
}

void RoutineSystem::Stop(const Routine& r) {
    if (!IsRunning(r)) return;
    if (IsRunningNow(r.slot_)) {
        slots_[r.slot_].stopRequested = true;  // freed as soon as it parks
        ++pendingStops_;
    } else {
        Free(r.slot_);
    }
}

void RoutineSystem::StopOwned(Component& owner, const Routine& r) {
    if (IsRunning(r) && slots_[r.slot_].owner == &owner) Stop(r);
}

void RoutineSystem::StopAll(Component& owner) {
    // Restart from the head after each free: the frame's destructors may have
    // stopped other routines of this owner meanwhile.
    bool again = true;
    while (again) {
        again = false;
        for (std::int32_t i = owner.firstRoutine_; i >= 0;
             i = slots_[static_cast<std::size_t>(i)].nextOwned) {
            const auto index = static_cast<std::uint32_t>(i);
            if (IsRunningNow(index)) {
                if (!slots_[index].stopRequested) {
                    slots_[index].stopRequested = true;
                    ++pendingStops_;
                }
                continue;
            }
            Free(index);
            again = true;
            break;
        }
    }
}

void RoutineSystem::OnObjectDeactivated(GameObject& go) {
    // Disabling only a component leaves its routines running; leaving the
    // active hierarchy ends them, whether or not the component was enabled.
    const auto& comps = go.components();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i]->firstRoutine_ >= 0) StopAll(*comps[i]);
}

void RoutineSystem::OnComponentDestroyed(Component& c) {
    if (c.firstRoutine_ >= 0) StopAll(c);
    if (c.invokeCount_ > 0) DropCalls(c);
}

void RoutineSystem::OnObjectDestroyed(GameObject& go) {
    const auto& comps = go.components();
    for (std::size_t i = 0; i < comps.size(); ++i) OnComponentDestroyed(*comps[i]);
}

void RoutineSystem::OnShutdown() {
    shutDown_ = true;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) Free(i);
    frameWaits_.clear();
    fixedWaits_.clear();
    endWaits_.clear();
    yields_.clear();
    yieldsPending_.clear();
    for (Call& c : calls_)
        if (c.live) --c.target->invokeCount_;
    calls_.clear();
    liveCalls_ = 0;
}

// ---------------------------------------------------------------- delayed calls

void RoutineSystem::Invoke(Behaviour& target, Method method, double delay, double rate) {
    if (shutDown_ || !method) return;
    if (target.destroying_) return;
    const double now = runtime().TimeData().time;
    calls_.push_back(Call{&target, method, now + NonNegative(delay), rate, true});
    ++target.invokeCount_;
    ++liveCalls_;
}

void RoutineSystem::CancelInvoke(Behaviour& target, Method method) {
    if (target.invokeCount_ == 0) return;
    for (Call& c : calls_)
        if (c.live && c.target == &target && c.method == method) {
            c.live = false;
            --target.invokeCount_;
            --liveCalls_;
        }
    if (!runningCalls_) std::erase_if(calls_, [](const Call& c) { return !c.live; });
}

void RoutineSystem::CancelInvokes(Behaviour& target) {
    DropCalls(target);
}

void RoutineSystem::DropCalls(Component& target) {
    if (target.invokeCount_ == 0) return;
    for (Call& c : calls_)
        if (c.live && c.target == &target) {
            c.live = false;
            --liveCalls_;
        }
    target.invokeCount_ = 0;
    if (!runningCalls_) std::erase_if(calls_, [](const Call& c) { return !c.live; });
}

bool RoutineSystem::IsInvoking(const Behaviour& target, Method method) const {
    if (target.invokeCount_ == 0) return false;
    for (const Call& c : calls_)
        if (c.live && c.target == &target && c.method == method) return true;
    return false;
}

bool RoutineSystem::IsInvoking(const Behaviour& target) const {
    return target.invokeCount_ > 0;
}

void RoutineSystem::RunCalls() {
    const double now = runtime().TimeData().time;
    runningCalls_ = true;
    // Calls added by a call wait for a later frame.
    const std::size_t n = calls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!calls_[i].live || now + kTimeSlack < calls_[i].due) continue;
        Behaviour* target = calls_[i].target;
        Method method = calls_[i].method;
        if (target->destroying_) {
            calls_[i].live = false;
            --target->invokeCount_;
            --liveCalls_;
            continue;
        }
        if (calls_[i].rate < 0.0) {
            calls_[i].live = false;
            --target->invokeCount_;
            --liveCalls_;
        } else {
            // At most once per frame, and no backlog: once a whole period was missed
            // (a long frame), the next call comes a period after this late one.
            calls_[i].due += calls_[i].rate;
            if (calls_[i].due <= now) calls_[i].due = now + calls_[i].rate;
        }
        (target->*method)();
    }
    runningCalls_ = false;
    std::erase_if(calls_, [](const Call& c) { return !c.live; });
}

}  // namespace engine
