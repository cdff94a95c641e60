/*
 * Holds the pooled records behind the tween handles and the controls that start, restart, complete
 * and kill them. Create takes a slot from the free list and queues it in pending_; the setters
 * then attach target, link, mode and callbacks to the record. Bulk operations walk the mode lists
 * and then pending_, skip entries whose ticket no longer matches their record, and act on the
 * matches one by one. Restart, CompleteNow, Kill and the bulk walks open a Busy scope, because a
 * callback may end the record in hand and its slot must not be recycled before the outermost call
 * returns.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenInternals.h"

namespace engine {

using namespace tween_detail;

namespace {

// Incremented before use, so the first system gets 1. Owner() reads a handle's owner of 0 as no
// system, so 0 must not be given out.
std::uint32_t g_serial = 0;
// Every live system, so a handle reaches its own system whichever runtime is current.
std::vector<TweenSystem*>& LiveSystems() {
    static std::vector<TweenSystem*> live;
    return live;
}

}  // namespace

static_assert(sizeof(TweenSystem::Hot) == 64, "the hot record is one cache line; keep it so");

// ---------------------------------------------------------------- system

TweenSystem::TweenSystem()
    : serial_(++g_serial), runtime_(Runtime::Current()), seed_(runtime_ ? runtime_->Settings().seed : 1) {
    LiveSystems().push_back(this);
    // Pools sized up front: a scene's tweens then start without allocating.
    Reserve(defaultCapacity);
}

// Logs once per system, whichever pool grows first. Reserve raises capacity_ before it calls Grow,
// so growth asked for up front stays below the limit and is not reported.
void TweenSystem::NoteGrowth(const char* what) {
    if (warnedGrowth_) return;
    warnedGrowth_ = true;
    Log::Info("tween: more than {} tweens at once; the {} grow (raise the tween capacity to avoid it)",
              capacity_, what);
}

TweenSystem::~TweenSystem() {
    // Current, Find and Owner hand out cached_ without a further lookup, so it must not outlive
    // the system it points to.
    if (cached_ == this) {
        cached_ = nullptr;
        cachedRuntime_ = nullptr;
    }
    auto& live = LiveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

TweenSystem* TweenSystem::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (rt == cachedRuntime_ && cached_) return cached_;
    TweenSystem& s = rt->GetOrAddSystem<TweenSystem>();
    cached_ = &s;
    cachedRuntime_ = rt;
    return &s;
}

// Unlike Current, this does not add a system when the runtime has none. A miss is not cached, so
// the next call looks again.
TweenSystem* TweenSystem::Find() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (rt == cachedRuntime_ && cached_) return cached_;
    TweenSystem* s = rt->GetSystem<TweenSystem>();
    if (s) {
        cached_ = s;
        cachedRuntime_ = rt;
    }
    return s;
}

// Reached when the cached system is not the handle's. A serial that matches no live system gives
// null, which is how a handle left over from a destroyed system is noticed.
TweenSystem* TweenSystem::OwnerSlow(std::uint64_t serial) {
    for (TweenSystem* s : LiveSystems())
        if (s->serial_ == serial) return s;
    return nullptr;
}

// Adds one chunk of hot and cold records together, since both are addressed by the same index.
// Returns false at the chunk limit. A third chunk gets base 1024 and covers slots 1024 to 1535.
bool TweenSystem::Grow() {
    if (hot_.size() >= kMaxChunks) return false;
    if (hot_.size() * kChunkSize >= static_cast<std::size_t>(capacity_)) NoteGrowth("records");
    const auto base = static_cast<std::uint32_t>(hot_.size() * kChunkSize);
    hot_.push_back(std::make_unique<HotChunk>());
    // HotAt goes through this raw table while hot_ keeps ownership, so both must be updated
    // together. chunkCount_ is the bound Resolve checks before it touches a handle's slot.
    hotChunks_[hot_.size() - 1] = hot_.back().get();
    chunkCount_ = static_cast<std::uint32_t>(hot_.size());
    cold_.push_back(std::make_unique<ColdChunk>());
    free_.reserve(free_.size() + kChunkSize);
    // Popped from the back: hand out ascending slots so fresh tweens sit together.
    for (std::uint32_t k = kChunkSize; k-- > 0;) free_.push_back(base + k);
    return true;
}

// Makes room for count tweens in total, not count more, and never shrinks. The default of 1024
// gives two record chunks and, as 1024 / 4 + 1 is 257, one chunk of callback blocks.
void TweenSystem::Reserve(int count) {
    if (count <= 0) return;
    capacity_ = std::max(capacity_, count);
    const auto n = static_cast<std::size_t>(count);
    if (hot_.size() * kChunkSize < n) {
        // Grow, then order the free list so the lowest slots go first.
        while (hot_.size() * kChunkSize < n && Grow()) {
        }
        // Each Grow puts its own slots at the back. After two calls on an empty pool the next slot
        // would be 512; sorted in descending order, it is 0.
        std::sort(free_.begin(), free_.end(), std::greater<>());
    }
    while (callbacks_.size() * kChunkSize < n / 4 + 1) {
        // Callback blocks: only tweens with callbacks use one.
        const auto base = static_cast<std::uint32_t>(callbacks_.size() * kChunkSize);
        callbacks_.push_back(std::make_unique<CallbackChunk>());
        for (std::uint32_t k = kChunkSize; k-- > 0;) {
            // The free callback blocks form a list linked through nextFree. Going from the highest
            // k down leaves the lowest block of the chunk at the head.
            callbacks_.back()->items[k].nextFree = freeCallback_;
            freeCallback_ = base + k;
        }
    }
    pending_.reserve(n);
    recycle_.reserve(n);
    sparePaths_.reserve(n / 8 + 8);  // paths are a few of the tweens at once
    for (auto& l : lists_) l.reserve(n);
}

// Returns kNone when the pool is full, so callers must check before using the index. The record is
// not driven yet: it sits in pending_ under its new ticket.
std::uint32_t TweenSystem::Create(Kind kind, Object* target, float duration) {
    if (free_.empty() && !Grow()) {
        Log::Error("tween: {} tweens are running, the most there can be; this one is not started",
                   kMaxChunks * kChunkSize);
        return kNone;
    }
    const std::uint32_t i = free_.back();
    free_.pop_back();
    if (free_.size() >= 4) {
        // Starts come in bursts: fetch a record a few starts ahead while this one is filled in.
        const std::uint32_t ahead = free_[free_.size() - 4];
        __builtin_prefetch(&HotAt(ahead), 1);
        __builtin_prefetch(&ColdAt(ahead), 1);
    }
    Hot& h = HotAt(i);
    // The generation has to survive the reset below. Handles compare it, and a fresh default could
    // make a handle to an earlier tween in this slot match again.
    const std::uint32_t generation = h.generation;
    h = Hot{};  // Cold was reset when the record was recycled
    h.generation = generation;
    h.flags |= kLive;
    h.kind = kind;
    if (kind == Kind::Punch || kind == Kind::Shake || kind == Kind::Sequence || kind == Kind::Callback)
        h.ease = Ease::Linear;
    // The negated comparison also catches NaN, for which every ordering test is false; isfinite
    // then rejects infinity.
    if (!(duration >= 0.f) || !std::isfinite(duration)) {
        Log::Warn("tween: duration {} is not a valid time, using 0", duration);
        duration = 0.f;
    }
    h.duration = duration;  // invDuration is set when it starts
    // Ticket 0 marks a record that no list drives, so the counter skips it when it wraps.
    if (++nextTicket_ == 0) nextTicket_ = 1;
    h.ticket = nextTicket_;
    if (target) SetTarget(i, target);
    pending_.push_back({i, h.ticket});
    return i;
}

// Keeps the life block and the generation it has now, so the target's end can be told later
// without reading the raw pointer. A null target detaches the tween. The plain flag is refreshed
// because a float tween with a target may not take the inline path.
void TweenSystem::SetTarget(std::uint32_t i, Object* target) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if (target) {
        c.life = target->LifeBlock();
        c.used |= kUsedLife;
        h.flags |= kHasTarget;
        c.lifeGeneration = c.life->generation;
    } else {
        c.life.reset();
        h.flags &= ~kHasTarget;
        c.lifeGeneration = 0;
    }
    c.target = target;
    RefreshPlain(h);
}

// Same scheme as SetTarget for the owner the tween is linked to, but no pointer to the owner is
// kept, so the bulk operations cannot match by link.
void TweenSystem::SetLink(std::uint32_t i, Object* owner) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if (owner) {
        c.link = owner->LifeBlock();
        c.used |= kUsedLife;
        c.linkGeneration = c.link->generation;
        h.flags |= kHasLink;
    } else {
        c.link.reset();
        h.flags &= ~kHasLink;
    }
    RefreshPlain(h);
}

void TweenSystem::SetMode(std::uint32_t i, UpdateMode mode) {
    Hot& h = HotAt(i);
    if (h.mode == mode) return;
    h.mode = mode;
    // A nested record keeps the new mode but gets no ticket: a list entry would have the pass
    // drive it as well as its sequence.
    if (h.flags & kNested) return;
    // A fresh ticket turns the old list entry stale; the tween joins its new list next pass.
    if (++nextTicket_ == 0) nextTicket_ = 1;
    h.ticket = nextTicket_;
    pending_.push_back({i, h.ticket});
}

// An empty fn removes the callback for that event, but the record keeps its block until
// ReleaseCallbacks. The bit in h.callbacks must agree with the slot, and the plain flag depends on
// the bit for Update.
void TweenSystem::SetCallback(std::uint32_t i, TweenEvent which, TweenCallback&& fn) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    const auto slot = static_cast<std::size_t>(which);
    if (!fn) {
        if (c.callbackBlock != kNone) Callbacks(c.callbackBlock).fn[slot].Reset();
        h.callbacks &= static_cast<std::uint8_t>(~Bit(which));
        RefreshPlain(h);
        return;
    }
    if (c.callbackBlock == kNone) {
        if (freeCallback_ == kNone) {
            NoteGrowth("callback blocks");
            const auto base = static_cast<std::uint32_t>(callbacks_.size() * kChunkSize);
            callbacks_.push_back(std::make_unique<CallbackChunk>());
            for (std::uint32_t k = kChunkSize; k-- > 0;) {
                callbacks_.back()->items[k].nextFree = freeCallback_;
                freeCallback_ = base + k;
            }
        }
        c.callbackBlock = freeCallback_;
        // Moves the head on to the next free block; nextFree of the block just taken is not read
        // again until it is released.
        freeCallback_ = Callbacks(freeCallback_).nextFree;
    }
    Callbacks(c.callbackBlock).fn[slot] = std::move(fn);
    h.callbacks |= Bit(which);
    RefreshPlain(h);
}

void TweenSystem::ReleaseCallbacks(Cold& c) {
    if (c.callbackBlock == kNone) return;
    const std::uint32_t block = c.callbackBlock;
    // Detached before the callbacks are reset, so a second release of the same record returns at
    // once instead of putting the block on the free list twice.
    c.callbackBlock = kNone;
    CallbackBlock& b = Callbacks(block);
    for (auto& f : b.fn) f.Reset();
    b.nextFree = freeCallback_;
    freeCallback_ = block;
}

// ---------------------------------------------------------------- controls

void TweenSystem::Pause(std::uint32_t i, bool paused) {
    Hot& h = HotAt(i);
    if (h.flags & kNested) return;
    if (paused)
        h.flags |= kPaused;
    else
        h.flags &= ~kPaused;
}

// Rewinds a top-level tween, clears its pause and shows its start value at once if it had started.
// With includeDelay and a delay of 0.5 the time becomes -0.5, so the delay is waited out again.
void TweenSystem::Restart(std::uint32_t i, bool includeDelay) {
    Busy busy(*this);
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if (h.flags & kNested) return;
    if (!TargetsAlive(i, h)) {
        KillNow(i, false);
        return;
    }
    // CompleteNow gave this endless tween a finite loop count; put back -1 so it runs forever
    // again.
    if (h.flags & kCompleting) {
        h.flags &= ~kCompleting;
        c.loops = -1;
    }
    h.flags &= ~(kCompleted | kPaused);
    if (h.flags & kStarted) {
        if (h.kind == Kind::Sequence) {
            const std::uint32_t gen = h.generation;
            // The silent rewind can still end the sequence, so nothing more is written to the
            // record unless it is alive.
            if (!SeqMoveTo(i, 0.0, true) || !IsAlive(i, gen)) return;
            c.playhead = kBefore;
        } else if (h.kind != Kind::Callback) {
            Apply(i, 0, 0.0);
        }
    }
    h.time = includeDelay ? -static_cast<double>(c.delay) : 0.0;
    c.loop = 0;
    // kOddLoop mirrors the parity of c.loop, so the two are reset together.
    h.flags &= ~kOddLoop;
}

// Jumps to the end with callbacks, through Goto. Nested and already completed records are left
// alone, and one whose target is gone is killed instead.
void TweenSystem::CompleteNow(std::uint32_t i) {
    Busy busy(*this);
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if ((h.flags & kNested) || (h.flags & kCompleted)) return;
    if (!TargetsAlive(i, h)) {
        KillNow(i, false);
        return;
    }
    const std::uint32_t gen = h.generation;
    if (!(h.flags & kStarted)) {
        // Start it first so the end values (relative, speed-based, sequence length) are known.
        if (!Goto(i, std::max(TimeOf(i), 0.0), false)) return;
        // The start itself runs callbacks and may kill the tween, or finish it outright, for
        // instance with a zero duration.
        if (!IsAlive(i, gen) || (h.flags & kCompleted)) return;
    }
    // An endless tween has no end, so the loop it is in becomes the last. With a duration of 2 at
    // time 5, floor(2.5) is 2, loops becomes 3 and the end is 6. kEps counts a time just short of
    // a loop boundary as having reached it, and the INT_MAX limit keeps the cast in range.
    if (c.loops < 0) {
        const double D = h.duration;
        const double x = std::max(0.0, TimeOf(i));
        const double loop = D > 0.0 ? std::floor((x + kEps) / D) : 0.0;
        c.loops = static_cast<int>(std::min(loop + 1.0, static_cast<double>(INT_MAX)));
        h.flags |= kCompleting;
    }
    const double end = static_cast<double>(h.duration) * std::max(c.loops, 1);
    // The larger of the two times, so completing does not move the tween backwards.
    Goto(i, std::max(end, TimeOf(i)), false);
}

void TweenSystem::Kill(std::uint32_t i, bool complete) {
    Busy busy(*this);
    Hot& h = HotAt(i);
    if (h.flags & kNested) {
        Log::Warn("tween: a nested tween is killed with its sequence");
        return;
    }
    const std::uint32_t gen = h.generation;
    if (complete) {
        CompleteNow(i);
        // Completing may already have killed the record; a second KillNow would act on a dead one.
        if (!IsAlive(i, gen)) return;
    }
    KillNow(i, true);
}

int TweenSystem::KillTargetsQuietly(std::span<Object* const> targets) {
    return KillTargets(std::span<const Object* const>(targets.data(), targets.size()), KillMode::Quiet);
}

// A null filter matches everything, and filters given together must all match. The result counts
// the matches, whatever the operation then did to them.
int TweenSystem::ForEachTop(Op op, const Object* target, const int* intId, const std::string_view* stringId) {
    Busy busy(*this);
    int count = 0;
    auto visit = [&](std::vector<Entry>& list) {
        // The size is taken once, so tweens that callbacks add to this list during its walk are
        // not visited.
        const std::size_t n = list.size();
        for (std::size_t k = 0; k < n; ++k) {
            // Copied, not referenced: a callback that starts a tween pushes to pending_ and may
            // move its storage.
            const Entry e = list[k];
            Hot& h = HotAt(e.index);
            // A mode change leaves the old entry in place under an old ticket. Skipping it keeps
            // the record from being handled twice.
            if (h.ticket != e.ticket) continue;
            const Cold& c = ColdAt(e.index);
            if (target && c.target != target) continue;
            if (intId && !(c.hasIntId && c.intId == *intId)) continue;
            if (stringId && (c.stringId.empty() || c.stringId != *stringId)) continue;
            ++count;
            switch (op) {
                case Op::Kill:
                    Kill(e.index, false);
                    break;
                case Op::KillComplete:
                    Kill(e.index, true);
                    break;
                case Op::Complete:
                    CompleteNow(e.index);
                    break;
                case Op::Pause:
                    Pause(e.index, true);
                    break;
                case Op::Play:
                    Pause(e.index, false);
                    break;
                case Op::Restart:
                    Restart(e.index, true);
                    break;
                case Op::Count:
                    break;
            }
        }
    };
    for (auto& l : lists_) visit(l);
    visit(pending_);
    return count;
}

int TweenSystem::KillTargetsIn(std::span<const Object* const> targets, bool complete) {
    return KillTargets(targets, complete ? KillMode::Complete : KillMode::Kill);
}

// The cost is the number of entries times the number of targets. Records without a target are
// skipped first, so a null in targets matches nothing.
int TweenSystem::KillTargets(std::span<const Object* const> targets, KillMode mode) {
    if (targets.empty()) return 0;
    Busy busy(*this);
    int count = 0;
    auto visit = [&](std::vector<Entry>& list) {
        const std::size_t n = list.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Entry e = list[k];
            const Hot& h = HotAt(e.index);
            if (h.ticket != e.ticket) continue;
            // Quiet leaves nested records to their sequence.
            if (mode == KillMode::Quiet && (h.flags & kNested)) continue;
            const Object* target = ColdAt(e.index).target;
            if (!target) continue;
            bool match = false;
            for (const Object* t : targets)
                if (t == target) {
                    match = true;
                    break;
                }
            if (!match) continue;
            ++count;
            if (mode == KillMode::Quiet)
                KillNow(e.index, false);
            else
                Kill(e.index, mode == KillMode::Complete);
        }
    };
    for (auto& l : lists_) visit(l);
    visit(pending_);
    return count;
}

// Includes paused tweens and those still in pending_, as both keep a matching ticket.
int TweenSystem::ActiveCount() {
    return ForEachTop(Op::Count, nullptr, nullptr, nullptr);
}

// With a duration of 2 and 3 loops, time 4.5 gives 2 and a time past 6 stays at 3. The delay
// counts as time 0. A zero duration reports 0 until the tween is completed, which also avoids the
// division.
int TweenSystem::CompletedLoopsOf(std::uint32_t i) {
    const Hot& h = HotAt(i);
    const Cold& c = ColdAt(i);
    if (h.flags & kCompleted) return std::max(c.loops, 1);
    const double D = h.duration;
    if (D <= 0.0) return 0;
    const double k = std::floor((std::max(0.0, TimeOf(i)) + kEps) / D);
    if (c.loops >= 0) return static_cast<int>(std::min(k, static_cast<double>(std::max(c.loops, 1))));
    return static_cast<int>(std::min(k, static_cast<double>(INT_MAX)));
}

}  // namespace engine
