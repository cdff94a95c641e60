/*
 * Carries out the calls made on tween handles. Each method first looks up the live record behind
 * the handle, and on a dead handle returns false or 0 or does nothing. Queries read the record
 * directly, simple options write its fields or flags, and controls and larger changes go to the
 * owning TweenSystem by slot index. Options that would make no sense after the start or inside a
 * sequence are refused with a warning.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/tween/TweenSystem.h"

namespace engine {
namespace {

using Sys = TweenSystem;

// The live record behind a handle, with its system and slot; null when dead.
struct Target {
    Sys* sys = nullptr;
    // This alone decides whether the target is live: sys can be set while hot is null, when the
    // system exists but the handle no longer resolves. Use index only when hot is set.
    Sys::Hot* hot = nullptr;
    std::uint32_t index = 0;
    explicit operator bool() const { return hot != nullptr; }
};

Target Lookup(const TweenBase& h) {
    Target t;
    t.sys = Sys::Owner(h);
    // With no owning system hot stays null, so callers need just one test for both kinds of dead
    // handle.
    if (t.sys) t.hot = t.sys->Resolve(h, &t.index);
    return t;
}

}  // namespace

bool TweenBase::IsActive() const {
    return static_cast<bool>(Lookup(*this));
}

bool TweenBase::IsPlaying() const {
    Target t = Lookup(*this);
    return t && !(t.hot->flags & (Sys::kPaused | Sys::kCompleted));
}

bool TweenBase::IsComplete() const {
    Target t = Lookup(*this);
    return t && (t.hot->flags & Sys::kCompleted);
}

bool TweenBase::IsNested() const {
    Target t = Lookup(*this);
    return t && (t.hot->flags & Sys::kNested);
}

float TweenBase::Duration(bool includeLoops) const {
    Target t = Lookup(*this);
    if (!t) return 0.f;
    const Sys::Hot& h = *t.hot;
    const int loops = t.sys->ColdAt(t.index).loops;
    // Until it starts, a speed-based tween has a speed but no known length in seconds, so it
    // reports 0, even when it loops forever.
    if ((h.flags & Sys::kSpeedBased) && !(h.flags & Sys::kStarted)) return 0.f;
    if (!includeLoops) return h.duration;
    if (loops < 0) return -1.f;
    // For example, a 0.5 s loop played 3 times gives 1.5. The delay is not added.
    return h.duration * static_cast<float>(loops < 1 ? 1 : loops);
}

float TweenBase::Elapsed(bool includeLoops) const {
    Target t = Lookup(*this);
    if (!t) return 0.f;
    const Sys::Hot& h = *t.hot;
    // Time below zero means nothing has been played yet and reads as 0. The sums stay in double
    // and are narrowed only on return, so long-running loops lose less precision.
    double x = t.sys->TimeOf(t.index);
    if (x < 0.0) x = 0.0;
    if (!includeLoops && h.duration > 0.f) {
        const int k = t.sys->CompletedLoopsOf(t.index);
        // Takes off the finished loops: with a 2 s loop, a time of 5 s and 2 loops done, 5 - 4
        // leaves 1 s. The clamps below keep the result within one loop.
        x -= static_cast<double>(h.duration) * k;
        if (x < 0.0) x = 0.0;
        if (x > h.duration) x = h.duration;
    }
    return static_cast<float>(x);
}

int TweenBase::CompletedLoops() const {
    Target t = Lookup(*this);
    return t ? t.sys->CompletedLoopsOf(t.index) : 0;
}

void TweenBase::Pause() const {
    if (Target t = Lookup(*this)) t.sys->Pause(t.index, true);
}

void TweenBase::Play() const {
    if (Target t = Lookup(*this)) t.sys->Pause(t.index, false);
}

void TweenBase::TogglePause() const {
    if (Target t = Lookup(*this)) t.sys->Pause(t.index, !(t.hot->flags & Sys::kPaused));
}

void TweenBase::Restart(bool includeDelay) const {
    if (Target t = Lookup(*this)) t.sys->Restart(t.index, includeDelay);
}

void TweenBase::Complete() const {
    if (Target t = Lookup(*this)) t.sys->CompleteNow(t.index);
}

void TweenBase::Kill(bool complete) const {
    if (Target t = Lookup(*this)) t.sys->Kill(t.index, complete);
}

// ---------------------------------------------------------------- options

void TweenBase::SetEaseImpl(Ease e, float a, float b) const {
    Target t = Lookup(*this);
    if (!t) return;
    t.hot->ease = e;
    // One non-zero parameter stores both. Calling again with two zeros drops the earlier ones:
    // SetEase(OutBack, 2) and then SetEase(OutBack) is back at the default overshoot.
    if (a != 0.f || b != 0.f) {
        Sys::Cold& c = t.sys->ColdAt(t.index);
        c.easeA = a;
        c.easeB = b;
        t.hot->flags |= Sys::kEaseParams;
    } else {
        t.hot->flags &= ~Sys::kEaseParams;  // the cold parameters are ignored
    }
    // Gets only the hot record, so the ease and its flag must be written before this call.
    Sys::RefreshPlain(*t.hot);
}

void TweenBase::SetDelayImpl(float seconds) const {
    Target t = Lookup(*this);
    if (!t) return;
    // The negated comparison also catches NaN, which fails every ordered comparison; isfinite then
    // catches infinity. A bad delay becomes 0 and still replaces an earlier one.
    if (!(seconds >= 0.f) || !std::isfinite(seconds)) {
        Log::Warn("tween: delay {} is not a valid time, using 0", seconds);
        seconds = 0.f;
    }
    if (t.hot->flags & Sys::kStarted) {
        Log::Warn("tween: SetDelay on a tween that already started is ignored");
        return;
    }
    t.sys->SetDelay(t.index, seconds);
}

void TweenBase::SetLoopsImpl(int loops, LoopType type) const {
    Target t = Lookup(*this);
    if (!t) return;
    // Brings the count down to -1 or a positive number: 0 becomes 1 and -5 becomes -1, so later
    // code can test the sign alone.
    if (loops == 0) loops = 1;
    if (loops < 0) loops = -1;
    if (loops < 0 && (t.hot->flags & Sys::kNested)) {
        Log::Warn("tween: a nested tween cannot loop forever; it plays once");
        loops = 1;
    }
    t.sys->ColdAt(t.index).loops = loops;
    t.hot->loopType = type;
    Sys::RefreshPlain(*t.hot);
}

void TweenBase::SetIdImpl(int id) const {
    Target t = Lookup(*this);
    if (!t) return;
    Sys::Cold& c = t.sys->ColdAt(t.index);
    c.intId = id;
    // Needed because any int, 0 included, is a valid id, so the value itself cannot show that none
    // was set. The string id is held separately, and setting one leaves the other in place.
    c.hasIntId = true;
    c.used |= Sys::kUsedIds;
}

void TweenBase::SetIdImpl(std::string_view id) const {
    Target t = Lookup(*this);
    if (!t) return;
    Sys::Cold& c = t.sys->ColdAt(t.index);
    c.stringId.assign(id.data(), id.size());
    c.used |= Sys::kUsedIds;
}

void TweenBase::SetUpdateImpl(UpdateMode mode) const {
    if (Target t = Lookup(*this)) t.sys->SetMode(t.index, mode);
}

void TweenBase::SetTargetImpl(Object* target) const {
    Target t = Lookup(*this);
    if (!t) return;
    // A transform tween (one with a channel) animates its target itself.
    if (t.hot->channel != Sys::Channel::None) {
        Log::Warn("tween: a transform tween keeps its transform as target; use SetLink to add an owner");
        return;
    }
    t.sys->SetTarget(t.index, target);
}

void TweenBase::SetLinkImpl(Object* owner) const {
    if (Target t = Lookup(*this)) t.sys->SetLink(t.index, owner);
}

void TweenBase::SetAutoKillImpl(bool autoKill) const {
    Target t = Lookup(*this);
    if (!t) return;
    // Only the flag changes: switching it on does not by itself kill a tween that has already
    // completed.
    if (autoKill)
        t.hot->flags |= Sys::kAutoKill;
    else
        t.hot->flags &= ~Sys::kAutoKill;
}

void TweenBase::SetRelativeImpl(bool relative) const {
    Target t = Lookup(*this);
    if (!t) return;
    if (t.hot->flags & Sys::kStarted) {
        Log::Warn("tween: SetRelative on a tween that already started is ignored");
        return;
    }
    if (relative)
        t.hot->flags |= Sys::kRelative;
    else
        t.hot->flags &= ~Sys::kRelative;
}

void TweenBase::SetSpeedBasedImpl(bool speedBased) const {
    Target t = Lookup(*this);
    if (!t) return;
    // A sequence places its children by their lengths, and a speed-based length is known only
    // after the start, so nested tweens are refused too.
    if (t.hot->flags & (Sys::kStarted | Sys::kNested)) {
        Log::Warn("tween: SetSpeedBased works only on a top-level tween that has not started");
        return;
    }
    if (speedBased)
        t.hot->flags |= Sys::kSpeedBased;
    else
        t.hot->flags &= ~Sys::kSpeedBased;
}

void TweenBase::FromCurrentImpl() const {
    if (Target t = Lookup(*this)) t.sys->ApplyFromCurrent(t.index);
}

void TweenBase::FromImpl(const Vec4& value, int components) const {
    // Smaller values arrive padded with zeros, and components says how many count: a Vec2 passes
    // 2. The final false marks plain numbers, not a quaternion.
    if (Target t = Lookup(*this)) t.sys->ApplyFrom(t.index, value, components, false);
}

// Sends the quaternion through the same path packed as x, y, z, w. The final true tells it apart
// from a Vec4, which also has 4 components.
void TweenBase::FromImpl(const Quat& value) const {
    if (Target t = Lookup(*this))
        t.sys->ApplyFrom(t.index, Vec4(value.x, value.y, value.z, value.w), 4, true);
}

void TweenBase::SetCallbackImpl(TweenEvent which, TweenCallback&& fn) const {
    // On a dead handle fn is not moved from; it stays with the caller and is destroyed there
    // without having run.
    if (Target t = Lookup(*this)) t.sys->SetCallback(t.index, which, std::move(fn));
}

}  // namespace engine
