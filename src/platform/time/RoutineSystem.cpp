/*
 * Keeps each started coroutine in a slot and resumes it when its wait ends. Start runs a task to
 * its first wait; Suspend then files a reference to the slot in the frame, fixed-step or
 * end-of-frame list, and the phase hooks call Tick on those lists to resume what is ready. Free
 * destroys the coroutine frame and raises the slot's generation, which makes old handles and list
 * entries stale without searching for them. Delayed calls live in a separate vector, run from
 * OnUpdate after the waits.
 */
#include "platform/time/RoutineSystem.h"

#include <algorithm>
#include <atomic>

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

// The first system gets serial 1, leaving 0 to mean "no system" in SystemOf.
std::atomic<std::uint64_t> g_serial{0};

double NonNegative(double v) {
    return v > 0.0 ? v : 0.0;
}  // also maps NaN to 0

}  // namespace

// Reads the system and slot that Start stored in the promise. The awaiting coroutine's own handle
// becomes the slot's leaf, the one to resume.
void detail::SuspendRoutine(Task::Handle h, WaitSpec& spec, bool* result) noexcept {
    RoutineSystem* sys = h.promise().system;
    ENGINE_ASSERT(sys != nullptr, "a wait was awaited outside a started routine");
    if (sys) sys->Suspend(h.promise().slot, h, spec, result);
}

// Starts the task without an owner and drops the handle, so the caller has no way to stop it
// directly.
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
    // A handle made by an earlier runtime's system has another serial and resolves to null, so it
    // cannot hit an unrelated slot with the same index.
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
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetOrAddSystem<RoutineSystem>() : nullptr;
}

Routine RoutineSystem::HandleOf(std::uint32_t index) const {
    return Routine(serial_, index, slots_[index].generation);
}

std::uint32_t RoutineSystem::Acquire() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // The other fields need no reset here: Free cleared them, and a new slot has its defaults.
    slots_[index].used = true;
    return index;
}

// An owner's routines form a doubly linked list threaded through slot indices, with -1 as the end
// and the head in the owner's firstRoutine_. Does nothing for a slot without an owner.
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
    s.leaf = {};
    s.used = false;
    // Invalidates the Routine handles given out for this slot and any Ref still in a wait list;
    // Tick discards such entries when it meets them.
    ++s.generation;
    s.list = List::None;
    s.running = s.stopRequested = false;
    s.result = nullptr;
    s.pred = nullptr;
    s.ctx = nullptr;
    s.token = {};
    // The frame's destructors may start or stop other routines: the slot is
    // already released, and the deque keeps `s` valid meanwhile.
    if (root) root.destroy();
    // Comes after destroy(), so a routine started by those destructors cannot be given this slot.
    free_.push_back(index);
}

Routine RoutineSystem::Start(Task task, Component* owner) {
    // The handle is owned here from now on, so the refusals below must destroy it themselves.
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
    std::uint32_t index = Acquire();
    Slot& s = slots_[index];
    s.root = h;
    s.leaf = h;
    if (owner) {
        // Links the slot in at the head, so the owner's list runs from newest to oldest.
        s.owner = owner;
        s.prevOwned = -1;
        s.nextOwned = owner->firstRoutine_;
        if (s.nextOwned >= 0)
            slots_[static_cast<std::size_t>(s.nextOwned)].prevOwned = static_cast<std::int32_t>(index);
        owner->firstRoutine_ = static_cast<std::int32_t>(index);
    }
    // Must be set before Resume: the first wait finds its way back to this slot through the
    // promise.
    h.promise().system = this;
    h.promise().slot = index;
    // Taken before Resume because the routine may finish without waiting. Free would then have
    // raised the generation, and a handle made afterwards could match the slot's next user.
    Routine handle = HandleOf(index);
    Resume(index, true);
    return handle;
}

void RoutineSystem::Resume(std::uint32_t index, bool result) {
    Slot& s = slots_[index];
    // Delivers the outcome of the wait, false for a cancelled one, before the coroutine continues
    // and reads it. On the first run there is no wait, so the pointer is null.
    if (s.result) {
        *s.result = result;
        s.result = nullptr;
    }
    // The old wait is cleared before resuming, since the coroutine may reach a new wait inside
    // resume() and Suspend fills these same fields. Clearing them afterwards would lose that wait.
    s.list = List::None;
    s.token = {};
    s.pred = nullptr;
    // While this is set, Stop and StopAll just request the stop, because a frame that is executing
    // must not be destroyed.
    s.running = true;
    s.leaf.resume();
    s.running = false;
    // The root decides whether the routine is finished, even when the coroutine resumed was a
    // different leaf. If a stop was requested and the routine has parked again, the Ref just
    // queued becomes stale through Free.
    if (s.root.done() || s.stopRequested) Free(index);
}

void RoutineSystem::Suspend(std::uint32_t index, std::coroutine_handle<> leaf, detail::WaitSpec& spec,
                            bool* result) {
    Slot& s = slots_[index];
    const TimeState& t = runtime().TimeData();
    s.leaf = leaf;
    s.result = result;
    s.kind = spec.kind;
    s.token = std::move(spec.token);
    // Ready requires a later frame than this one, so a wait of 0 seconds or 0 frames still lasts
    // until the next frame. Waiting 1 frame from frame 10 gives due 11 and ends there as well.
    s.since = t.frameCount;
    Ref ref{index, s.generation};
    switch (spec.kind) {
        case detail::WaitKind::ScaledTime:
            s.due = t.time + NonNegative(spec.amount);
            break;
        case detail::WaitKind::UnscaledTime:
            s.due = t.unscaledTime + NonNegative(spec.amount);
            break;
        case detail::WaitKind::Frames:
            s.due = static_cast<double>(t.frameCount) + NonNegative(spec.amount);
            break;
        case detail::WaitKind::Until:
            s.pred = spec.pred;
            s.ctx = spec.ctx;
            break;
        case detail::WaitKind::FixedStep:
            // Here since counts fixed steps instead of frames. OnFixedStep raises the counter
            // before its tick, so a wait begun at count 7 ends in step 8, and one begun during
            // step 8 ends in step 9.
            s.since = fixedSteps_;
            s.list = List::Fixed;
            fixedWaits_.push_back(ref);
            return;
        case detail::WaitKind::EndOfFrame:
            s.list = List::End;
            endWaits_.push_back(ref);
            return;
    }
    s.list = List::Frame;
    frameWaits_.push_back(ref);
}

bool RoutineSystem::Ready(const Slot& s) const {
    const TimeState& t = runtime().TimeData();
    switch (s.list) {
        case List::Fixed:
            return fixedSteps_ > s.since;
        // No time check is needed: Tick has already swapped the list out, so a wait begun during
        // the end-of-frame tick is met first in the next one.
        case List::End:
            return true;
        case List::None:
            return false;
        case List::Frame:
            break;
    }
    if (t.frameCount <= s.since) return false;
    switch (s.kind) {
        case detail::WaitKind::ScaledTime:
            return t.time + kTimeSlack >= s.due;
        case detail::WaitKind::UnscaledTime:
            return t.unscaledTime + kTimeSlack >= s.due;
        case detail::WaitKind::Frames:
            return static_cast<double>(t.frameCount) >= s.due;
        case detail::WaitKind::Until:
            // Runs caller code once per tick until it returns true. Tick looks at cancellation
            // first, so a cancelled wait's predicate is not called again.
            return s.pred(s.ctx);
        default:
            return true;
    }
}

void RoutineSystem::Tick(std::vector<Ref>& list, List which) {
    ENGINE_ASSERT(!ticking_, "routine ticks do not nest");
    ticking_ = true;
    // Waits begun while this list is walked land in the emptied list: they
    // are looked at from the next tick on, never in the tick that made them.
    scratch_.swap(list);
    // OnUpdate also walks the fixed-step list, so that a cancelled wait can end in a frame that
    // has no fixed step. Waits that are not cancelled go back in the list.
    const bool cancelOnly = which == List::Fixed && !runtime().TimeData().inFixedStep;
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        const Ref r = scratch_[i];
        Slot& s = slots_[r.slot];
        // Skips entries whose slot was freed or reused since they were queued, for instance by an
        // earlier routine in this same walk.
        if (!s.used || s.generation != r.generation || s.list != which) continue;
        // Cancellation wins over readiness: a wait that is both due and cancelled resumes with
        // false.
        const bool cancelled = s.token.IsCancellationRequested();
        if (!cancelled && (cancelOnly || !Ready(s))) {
            // Kept entries and new waits share the list in walk order. If A of [A, B, C] resumes
            // and waits again, the list becomes A, B, C once more.
            list.push_back(r);
            continue;
        }
        Resume(r.slot, !cancelled);
    }
    // Clearing keeps the capacity, so the swapped buffers are reused from tick to tick.
    scratch_.clear();
    ticking_ = false;
}

void RoutineSystem::OnFixedStep(float) {
    ++fixedSteps_;
    Tick(fixedWaits_, List::Fixed);
}

void RoutineSystem::OnUpdate(float, float) {
    Tick(frameWaits_, List::Frame);
    if (!fixedWaits_.empty()) Tick(fixedWaits_, List::Fixed);  // cancellations only
    // The waits have run by now, so a call that a routine has just scheduled with delay 0 is
    // already due in this update.
    if (liveCalls_ > 0) RunCalls();
}

void RoutineSystem::OnEndOfFrame() {
    Tick(endWaits_, List::End);
}

bool RoutineSystem::IsRunning(const Routine& r) const {
    if (r.system_ != serial_ || r.slot_ >= slots_.size()) return false;
    const Slot& s = slots_[r.slot_];
    // A routine with a pending stop counts as ended, although its frame exists until it parks or
    // finishes.
    return s.used && s.generation == r.generation_ && !s.stopRequested;
}

void RoutineSystem::Stop(const Routine& r) {
    if (!IsRunning(r)) return;
    Slot& s = slots_[r.slot_];
    if (s.running)
        s.stopRequested = true;  // freed as soon as it parks
    else
        Free(r.slot_);
}

void RoutineSystem::StopOwned(Component& owner, const Routine& r) {
    if (IsRunning(r) && slots_[r.slot_].owner == &owner) Stop(r);
}

void RoutineSystem::StopAll(Component& owner) {
    // Restart from the head after each free: the frame's destructors may have
    // stopped other routines of this owner meanwhile.
    bool again = true;
    // Running routines are flagged and passed over, so a pass that finds nothing else ends the
    // loop. With 5 (running), 3 and 1 in the list, the passes free 3, then 1, then nothing; 5 is
    // freed by its own Resume.
    while (again) {
        again = false;
        for (std::int32_t i = owner.firstRoutine_; i >= 0;
             i = slots_[static_cast<std::size_t>(i)].nextOwned) {
            Slot& s = slots_[static_cast<std::size_t>(i)];
            if (s.running) {
                s.stopRequested = true;
                continue;
            }
            Free(static_cast<std::uint32_t>(i));
            again = true;
            break;
        }
    }
}

void RoutineSystem::OnObjectDeactivated(GameObject& go) {
    // Disabling only a component leaves its routines running; leaving the
    // active hierarchy ends them, whether or not the component was enabled.
    const auto& comps = go.components();
    // Walks by index and rereads the size, because StopAll runs frame destructors, which may
    // change the component list.
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i]->firstRoutine_ >= 0) StopAll(*comps[i]);
}

void RoutineSystem::OnComponentDestroyed(Component& c) {
    if (c.firstRoutine_ >= 0) StopAll(c);
    // Removes the calls that point at the component before it goes away. During RunCalls they are
    // just marked dead, and that loop tests live before it touches the target.
    if (c.invokeCount_ > 0) DropCalls(c);
}

void RoutineSystem::OnObjectDestroyed(GameObject& go) {
    const auto& comps = go.components();
    for (std::size_t i = 0; i < comps.size(); ++i) OnComponentDestroyed(*comps[i]);
}

void RoutineSystem::OnShutdown() {
    // Set first, so that frame destructors run below cannot start new routines or delayed calls.
    shutDown_ = true;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) {
            slots_[i].running = false;
            Free(i);
        }
    frameWaits_.clear();
    fixedWaits_.clear();
    endWaits_.clear();
    // Gives back the counts held in the targets, which may outlive this system.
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
    calls_.push_back(Call{&target, method, now + NonNegative(delay), rate, nextCallId_++, true});
    // invokeCount_ is the number of live calls for this target and lets queries and cancels return
    // early; liveCalls_ is the total that decides whether RunCalls runs. Both must change whenever
    // a call's live flag does.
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
    // RunCalls walks calls_ by index up to a fixed count, so erasing during that walk would shift
    // entries under it. It erases the dead ones itself at the end.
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
        // Target and method are copied out because the method may call Invoke, which can
        // reallocate calls_.
        Behaviour* target = calls_[i].target;
        Method method = calls_[i].method;
        if (target->destroying_) {
            calls_[i].live = false;
            --target->invokeCount_;
            --liveCalls_;
            continue;
        }
        // The bookkeeping is finished before the method runs, so within a one-shot call IsInvoking
        // no longer counts it and the method may schedule itself anew. A repeating call keeps its
        // rhythm when it can: due 2.0, rate 0.5 and now 2.1 give 2.5 next. At now 3.4 it gives
        // 3.4, skipping the missed periods.
        if (calls_[i].rate < 0.0) {
            calls_[i].live = false;
            --target->invokeCount_;
            --liveCalls_;
        } else {
            // At most once per frame: a period shorter than the frame never builds a backlog.
            calls_[i].due = std::max(calls_[i].due + calls_[i].rate, now);
        }
        (target->*method)();
    }
    runningCalls_ = false;
    std::erase_if(calls_, [](const Call& c) { return !c.live; });
}

}  // namespace engine
