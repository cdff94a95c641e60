#include "platform/tween/TweenInternals.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {

using namespace tween_detail;

// ---------------------------------------------------------------- frame

void TweenSystem::OnFixedStep(float fixedDt) {
    Busy busy(*this);
    Distribute();
    Pass(UpdateMode::Fixed, fixedDt);
}

void TweenSystem::OnUpdate(float dt, float unscaledDt) {
    Busy busy(*this);
    Distribute();
    Pass(UpdateMode::Scaled, dt);
    Pass(UpdateMode::Unscaled, unscaledDt);
}

void TweenSystem::Distribute() {
    for (const Entry& e : pending_) {
        Hot& h = HotAt(e.index);
        if (h.ticket == e.ticket) lists_[static_cast<std::size_t>(h.mode)].push_back(e);
    }
    pending_.clear();
}

bool TweenSystem::TargetsAlive(std::uint32_t i, Hot& h) {
    const Cold& c = ColdAt(i);
    if ((h.flags & kHasTarget) && !(c.life->alive && c.life->generation == c.lifeGeneration)) return false;
    if ((h.flags & kHasLink) && !(c.link->alive && c.link->generation == c.linkGeneration)) return false;
    return true;
}

namespace {
// Eased progress of loop `loop` at fraction f (mirrored on the way back of a back-and-forth loop).
inline float Progress(const TweenSystem::Hot& h, int loop, float f, float a, float b) {
    if (h.loopType == LoopType::Yoyo && (loop & 1)) f = 1.f - f;
    return EvaluateEase(h.ease, f, a, b);
}
}  // namespace

void TweenSystem::Pass(UpdateMode mode, double dt) {
    auto& list = lists_[static_cast<std::size_t>(mode)];
    // Nothing appends to this list during its pass (new tweens wait in pending_).
    Entry* const entries = list.data();
    const std::size_t n = list.size();
    std::size_t stale = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Entry e = entries[k];
        Hot& h = HotAt(e.index);
        if (h.ticket != e.ticket) {  // killed, nested, recycled or moved to another list
            entries[k].ticket = 0;
            ++stale;
            continue;
        }
        const std::uint16_t flags = h.flags;
        if ((flags & (kPlain | kPaused | kCompleted)) == kPlain) {
            // The common case, inline: a plain float tween that stays inside its loop.
            const double pos = h.time + dt;
            if (pos >= 0.0 && pos + kEps < h.duration) {
                h.time = pos;
                float f = static_cast<float>(pos) * h.invDuration;
                if ((flags & kOddLoop) && h.loopType == LoopType::Yoyo) f = 1.f - f;
                float w;  // pos < duration keeps f inside 0..1
                if (h.ease == Ease::OutQuad)
                    w = f * (2.f - f);
                else if (h.ease == Ease::Linear)
                    w = f;
                else
                    w = EvaluateEase(h.ease, f);
                h.body.setter(h.body.a * (1.f - w) + h.body.b * w);
                continue;
            }
        }
        if (flags & (kPaused | kCompleted)) continue;
        if ((flags & (kHasTarget | kHasLink)) && !TargetsAlive(e.index, h)) {
            KillNow(e.index, false);
            entries[k].ticket = 0;
            ++stale;
            continue;
        }
        const double pos = h.time + dt;
        // Fast path: a started tween that stays inside its current loop.
        if ((flags & kStarted) && pos >= 0.0 && pos + kEps < h.duration) {
            h.time = pos;
            if (h.kind == Kind::Float && !(flags & kEaseParams)) {
                float f = static_cast<float>(pos) * h.invDuration;
                if (h.loopType != LoopType::Restart && (flags & kOddLoop) && h.loopType == LoopType::Yoyo)
                    f = 1.f - f;
                // The common curves inline; pos < duration keeps f inside 0..1.
                float w;
                if (h.ease == Ease::OutQuad)
                    w = f * (2.f - f);
                else if (h.ease == Ease::Linear)
                    w = f;
                else
                    w = EvaluateEase(h.ease, f);
                float v = h.body.a * (1.f - w) + h.body.b * w;
                if (h.loopType == LoopType::Incremental)
                    v += (h.body.b - h.body.a) * static_cast<float>(ColdAt(e.index).loop);
                h.body.setter(v);
            } else if (!Render(e.index, ColdAt(e.index).loop, pos, false)) {
                entries[k].ticket = 0;
                ++stale;
                continue;
            }
            if ((h.callbacks & Bit(TweenEvent::Update)) && !Fire(e.index, TweenEvent::Update)) {
                entries[k].ticket = 0;
                ++stale;
            }
            continue;
        }
        Goto(e.index, TimeOf(e.index) + dt, false);
        if (h.ticket != e.ticket) {
            entries[k].ticket = 0;
            ++stale;
        }
    }
    if (stale > 0)
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.ticket == 0; }),
                   list.end());
}

// ---------------------------------------------------------------- playing

double TweenSystem::Span(std::uint32_t i) {
    const Hot& h = HotAt(i);
    const Cold& c = ColdAt(i);
    if (h.kind == Kind::Callback) return c.delay;
    const int loops = c.loops < 1 ? 1 : c.loops;
    return c.delay + static_cast<double>(h.duration) * loops;
}

double TweenSystem::SeqLength(std::uint32_t seq) {
    const Cold& c = ColdAt(seq);
    double len = c.cursor;
    for (std::uint32_t ch = c.firstChild; ch != kNone; ch = ColdAt(ch).nextSibling)
        len = std::max(len, ColdAt(ch).start + Span(ch));
    return len;
}

bool TweenSystem::Fire(std::uint32_t i, TweenEvent which) {
    Hot& h = HotAt(i);
    if (!(h.callbacks & Bit(which))) return true;
    const Cold& c = ColdAt(i);
    const std::uint32_t gen = h.generation;
    // Chunks never move and recycling waits for the outermost Busy scope, so the
    // callable stays valid even if it kills its own tween.
    Callbacks(c.callbackBlock).fn[static_cast<std::size_t>(which)]();
    return IsAlive(i, gen);
}

bool TweenSystem::Startup(std::uint32_t i, bool silent) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    h.flags |= kStarted;
    const bool from = (h.flags & kFromSet) != 0;
    const bool rel = (h.flags & kRelative) != 0;
    const KindInfo& k = Info(h.kind);
    Vec4 a, b;
    Ends(h, c, a, b);
    if (!from) ReadValue(h, c, a);
    if (rel) b = Combine(k, a, b);
    if (c.axisMask)  // axes outside the mask stay where they start
        for (int n = 0; n < 3; ++n)
            if (!(c.axisMask & (1 << n))) b[n] = a[n];
    StartKind(i, h, c, a, b);
    SetEnds(h, c, a, b);
    const float distance = Distance(k, c, a, b);  // for speed-based tweens
    if ((h.flags & kSpeedBased) && distance >= 0.f) {
        const float speed = h.duration;
        if (speed > 0.f && std::isfinite(speed)) {
            SetDuration(h, distance / speed);
        } else {
            Log::Warn("tween: speed {} is not positive, the tween completes at once", speed);
            SetDuration(h, 0.f);
        }
    }
    SetDuration(h, h.duration);
    RefreshPlain(h);
    if (silent) return true;
    return Fire(i, TweenEvent::Start);
}

bool TweenSystem::Render(std::uint32_t i, int loop, double pos, bool silent) {
    Hot& h = HotAt(i);
    if (h.kind == Kind::Sequence) {
        // The playhead: mirrored on the way back of a back-and-forth loop, then eased.
        const double D = h.duration;
        double f = D > 0.0 ? pos / D : 1.0;
        if (h.loopType == LoopType::Yoyo && (loop & 1)) f = 1.0 - f;
        double s = f * D;
        if (h.ease != Ease::Linear) {
            const Cold& c = ColdAt(i);
            s = static_cast<double>(EvaluateEase(h.ease, static_cast<float>(f), c.easeA, c.easeB)) * D;
        }
        return SeqMoveTo(i, s, silent);
    }
    if (h.kind != Kind::Callback) Apply(i, loop, pos);
    return true;
}

bool TweenSystem::Goto(std::uint32_t i, double t, bool silent) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    const std::uint32_t gen = h.generation;
    const double from = TimeOf(i);
    // Until the loop is known below, hold the time as loop 0 (callbacks may read it).
    h.time = t;
    c.loop = 0;
    const bool fresh = !(h.flags & kStarted);
    if (fresh) {
        if (t + kEps < 0.0) return true;  // still in its delay
        if (!Startup(i, silent)) return false;
    } else if (t + kEps < 0.0 && from + kEps < 0.0) {
        return true;  // waiting out the delay again after a restart
    }
    if (h.kind == Kind::Callback) {
        if (!silent && t >= from && !Fire(i, TweenEvent::Action)) return false;
    }

    const double D = h.duration;
    bool endless = c.loops < 0 && !(h.flags & kCompleting);
    if (endless && D <= 0.0) {
        Log::Warn("tween: an endless loop needs a duration; playing it once");
        c.loops = 1;
        endless = false;
    }
    const int loops = endless ? 0 : std::max(c.loops, 1);
    const double end = endless ? kInf : D * loops;
    const bool isSeq = h.kind == Kind::Sequence;

    // Loop index and position of time x. A time on a loop boundary belongs to the
    // loop it ends (position D), so that update shows the loop's end value.
    auto locate = [&](double x, int& k, double& pos) {
        if (!endless && x + kEps >= end) {
            k = loops - 1;
            pos = D;
            return;
        }
        if (x <= 0.0 || D <= 0.0) {
            k = 0;
            pos = 0.0;
            return;
        }
        double q = std::ceil((x - kEps) / D) - 1.0;
        if (q < 0.0) q = 0.0;
        k = q >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(q);
        pos = x - q * D;
        pos = pos + kEps >= D ? D : std::max(pos, 0.0);
    };
    auto loopEdge = [&](int k, bool atEnd) {
        const bool back = h.loopType == LoopType::Yoyo && (k & 1);
        return (atEnd != back) ? D : 0.0;
    };

    int k0 = 0, k1 = 0;
    double p0 = 0.0, p1 = 0.0;
    locate(from, k0, p0);
    locate(t, k1, p1);
    c.loop = k1;
    h.time = t - static_cast<double>(k1) * D;
    if (k1 & 1)
        h.flags |= kOddLoop;
    else
        h.flags &= ~kOddLoop;
    const bool wasDone = !fresh && !endless && from + kEps >= end;
    const bool done = !endless && t + kEps >= end;
    // Loop k0 already ended (and said so) when the last update stopped on its end.
    const bool fromAtLoopEnd = !fresh && D > 0.0 && p0 >= D;
    if (t >= from) {
        for (int j = k0; j < k1; ++j) {
            if (!(j == k0 && fromAtLoopEnd)) {
                if (isSeq && !SeqMoveTo(i, loopEdge(j, true), silent)) return false;
                if (!silent && !Fire(i, TweenEvent::StepComplete)) return false;
            }
            if (isSeq && !SeqWrap(i, j + 1, true)) return false;
        }
    } else {
        for (int j = k0; j > k1; --j) {
            if (isSeq && !SeqMoveTo(i, loopEdge(j, false), silent)) return false;
            if (isSeq && !SeqWrap(i, j - 1, false)) return false;
        }
    }
    if (wasDone && done) return true;

    if (!Render(i, k1, p1, silent)) return false;
    if (!silent && (h.callbacks & Bit(TweenEvent::Update)) && !Fire(i, TweenEvent::Update)) return false;

    // Stopped exactly on the end of a loop that is not the last one.
    if (!done && t > from && D > 0.0 && p1 >= D && !(k1 == k0 && fromAtLoopEnd)) {
        if (!silent && !Fire(i, TweenEvent::StepComplete)) return false;
    }
    if (done && !wasDone && t >= from) {
        if (!silent && !Fire(i, TweenEvent::StepComplete)) return false;
        const bool top = !(h.flags & kNested);
        if (top) h.flags |= kCompleted;
        if (!silent && !Fire(i, TweenEvent::Complete)) return false;
        // OnComplete may have restarted it; only a tween still complete is auto-killed.
        if (top && (h.flags & kCompleted) && (h.flags & kAutoKill)) KillNow(i, true);
    }
    return IsAlive(i, gen);
}

bool TweenSystem::SeqMoveTo(std::uint32_t seq, double s, bool silent) {
    Cold& c = ColdAt(seq);
    const double from = c.playhead;
    c.playhead = s;
    if (s == from) return true;
    const std::uint32_t gen = HotAt(seq).generation;
    if (s > from) {
        for (std::uint32_t ch = c.firstChild; ch != kNone; ch = ColdAt(ch).nextSibling) {
            Hot& hc = HotAt(ch);
            const Cold& cc = ColdAt(ch);
            const double tf = from - cc.start, tt = s - cc.start;
            if (hc.kind == Kind::Callback) {
                if (!silent && tf + kEps < 0.0 && tt + kEps >= 0.0 && TargetsAlive(ch, hc))
                    Fire(ch, TweenEvent::Action);
            } else if (tt + kEps >= 0.0 && TargetsAlive(ch, hc)) {
                const double target = std::clamp(tt, 0.0, Span(ch)) - cc.delay;
                if (!((hc.flags & kStarted) && target == TimeOf(ch))) Goto(ch, target, silent);
            }
            if (!IsAlive(seq, gen)) return false;
        }
    } else {
        for (std::uint32_t ch = c.lastChild; ch != kNone; ch = ColdAt(ch).prevSibling) {
            Hot& hc = HotAt(ch);
            const Cold& cc = ColdAt(ch);
            const double tf = from - cc.start, tt = s - cc.start;
            if (hc.kind == Kind::Callback) {
                if (!silent && tf - kEps > 0.0 && tt - kEps <= 0.0 && TargetsAlive(ch, hc))
                    Fire(ch, TweenEvent::Action);
            } else if ((hc.flags & kStarted) && TargetsAlive(ch, hc)) {
                const double target = std::clamp(tt, 0.0, Span(ch)) - cc.delay;
                if (target != TimeOf(ch)) Goto(ch, target, silent);
            }
            if (!IsAlive(seq, gen)) return false;
        }
    }
    return true;
}

bool TweenSystem::SeqWrap(std::uint32_t seq, int toLoop, bool forward) {
    (void)toLoop;
    Hot& h = HotAt(seq);
    Cold& c = ColdAt(seq);
    if (h.loopType == LoopType::Yoyo) return true;
    if (forward) {
        // Rewind silently so every nested tween shows its start again, then replay.
        if (!SeqMoveTo(seq, 0.0, true)) return false;
        if (h.loopType == LoopType::Incremental) Shift(seq, +1);
        c.playhead = kBefore;
        return true;
    }
    if (h.loopType == LoopType::Incremental) Shift(seq, -1);
    c.playhead = kBefore;
    return SeqMoveTo(seq, h.duration, true);
}

// Moves the start and end values of a tween (or of every tween in a sequence) by
// one change, for incremental loops of a sequence.
void TweenSystem::Shift(std::uint32_t i, int sign) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    const float s = static_cast<float>(sign);
    switch (Info(h.kind).space) {
        case Space::Linear: {
            Vec4 a, b;
            Ends(h, c, a, b);
            const Vec4 d = (b - a) * s;
            SetEnds(h, c, a + d, b + d);
            break;
        }
        case Space::Rotation:
        case Space::Look: {
            const Quat a = ToQuat(c.a), b = ToQuat(c.b);
            const Quat d = Power(b * glm::inverse(a), s);
            c.a = FromQuat(glm::normalize(d * a));
            c.b = FromQuat(glm::normalize(d * b));
            break;
        }
        case Space::Turn: {
            const Quat d = math::Euler(Vec3(c.b) * s);
            c.a = FromQuat((c.options & kWorldAdd) ? d * ToQuat(c.a) : ToQuat(c.a) * d);
            break;
        }
        case Space::Path:
            if (c.points.size() >= 2) {
                const Vec3 d = (c.points.back() - c.points.front()) * s;
                for (Vec3& p : c.points) p += d;
            }
            break;
        case Space::Timeline:
            for (std::uint32_t ch = c.firstChild; ch != kNone; ch = ColdAt(ch).nextSibling) Shift(ch, sign);
            break;
        case Space::Offset:
        case Space::None:
            break;
    }
}

void TweenSystem::Apply(std::uint32_t i, int loop, double pos) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    const double D = h.duration;
    float f = D > 0.0 ? static_cast<float>(pos / D) : 1.f;
    const float raw = (h.loopType == LoopType::Yoyo && (loop & 1)) ? 1.f - f : f;
    const float e =
        (h.flags & kEaseParams) ? Progress(h, loop, f, c.easeA, c.easeB) : Progress(h, loop, f, 0.f, 0.f);
    const float inc = h.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.f;
    WriteValue(h, c, ValueAt(h, c, e, raw, inc));
}

// ---------------------------------------------------------------- ending (the frame kills and recycles)

void TweenSystem::MarkKilled(std::uint32_t i) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    c.state = State::Killed;
    h.flags &= ~kLive;
    h.ticket = 0;
    recycle_.push_back(i);
    if (h.kind == Kind::Sequence)
        for (std::uint32_t ch = c.firstChild; ch != kNone; ch = ColdAt(ch).nextSibling) MarkKilled(ch);
}

void TweenSystem::KillNow(std::uint32_t i, bool fireKill) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if (!(h.flags & kLive)) return;
    Busy busy(*this);
    const bool hasKill = fireKill && (h.callbacks & Bit(TweenEvent::Kill));
    MarkKilled(i);
    if (hasKill) Callbacks(c.callbackBlock).fn[static_cast<std::size_t>(TweenEvent::Kill)]();
}

void TweenSystem::FlushRecycle() {
    ++depth_;
    // Destroying callables may run user destructors that kill more; the loop picks those up.
    for (std::size_t k = 0; k < recycle_.size(); ++k) Recycle(recycle_[k]);
    recycle_.clear();
    --depth_;
}

void TweenSystem::Recycle(std::uint32_t i) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if (c.state != State::Killed) return;
    // Hot is rebuilt by Create; Cold is reset here, touching only the groups this life used.
    ++h.generation;
    c.state = State::Free;
    h.ticket = 0;
    c.axisMask = 0;
    c.options = 0;
    c.delay = 0.f;
    c.loops = 1;
    c.loop = 0;
    c.target = nullptr;
    c.getter = TweenGetter();
    ReleaseCallbacks(c);
    if (h.kind != Kind::Float) {
        c.a = c.b = Vec4(0.f);
        c.u.setter = TweenSetter();
    }
    if (c.used & kUsedLife) {
        c.life.reset();
        c.link.reset();
    }
    if (c.used & kUsedIds) {
        c.hasIntId = false;
        c.stringId.clear();
    }
    if (h.kind == Kind::Sequence || (h.flags & kNested)) {
        c.parent = kNone;
        c.firstChild = c.lastChild = c.nextSibling = c.prevSibling = kNone;
        c.start = c.cursor = c.lastStart = c.length = 0.0;
        c.playhead = kBefore;
    }
    if (h.kind == Kind::Path) {
        c.points.clear();
        c.lengths.clear();
        c.resolution = 10;
    }
    c.used = 0;
    free_.push_back(i);
}

}  // namespace engine
