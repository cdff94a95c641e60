#include "platform/tween/TweenInternals.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <iterator>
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
// The curve of a float tween inside its loop (pos < duration keeps f inside
// 0..1): the common ones inline, the others through the full table.
inline float InsideLoopEase(Ease e, float f) {
    if (e == Ease::OutQuad) return f * (2.f - f);
    if (e == Ease::Linear) return f;
    return EvaluateEase(e, f);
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
                const float w = InsideLoopEase(h.ease, f);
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
                const float w = InsideLoopEase(h.ease, f);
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
    float distance = -1.f;  // for speed-based tweens
    if (h.kind == Kind::Float) {
        // The start of a float in scalar form, as in Apply: bursts of float tweens
        // start every frame, and packing their ends into vectors stalls.
        if (!from) ReadFloat(h, c, h.body.a);
        if (rel) h.body.b += h.body.a;
        distance = std::abs(h.body.b - h.body.a);
    } else {
        StartValues(i, h, c, from, rel, distance);
    }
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
    if (h.kind == Kind::Float) {
        // ValueAt and WriteValue in scalar form: a float keeps its ends in Hot, and
        // packing them into vectors stalls the most common update.
        h.body.setter(h.body.a * (1.f - e) + h.body.b * e + (h.body.b - h.body.a) * inc);
        return;
    }
    WriteValue(h, c, ValueAt(h, c, e, raw, inc));
}

// ---------------------------------------------------------------- kinds
//
// What each kind's values are, how it reads its current value from what it
// animates, writes a value back and interpolates. Startup, Shift, the
// from-values and their swap are written once over these; a new kind is
// described here and nowhere else. They share this source with the frame so
// that starts and updates inline them.

namespace {
using Kind = TweenSystem::Kind;
using Space = TweenSystem::Space;
using KindInfo = TweenSystem::KindInfo;

// In the order of Kind.
constexpr KindInfo kKinds[] = {
    // space           dims  euler  from   swap
    {Space::Linear, 1, false, true, true},      // Float
    {Space::Linear, 4, false, true, true},      // Value
    {Space::Rotation, 4, false, true, true},    // QuatValue
    {Space::Linear, 1, false, true, true},      // Alpha
    {Space::Linear, 3, false, true, true},      // Vector
    {Space::Rotation, 4, false, true, true},    // RotFast
    {Space::Linear, 3, true, true, true},       // RotEuler
    {Space::Turn, 4, false, true, false},       // RotAdd
    {Space::Look, 4, false, true, false},       // LookAt
    {Space::Linear, 3, false, true, true},      // Jump
    {Space::Offset, 4, false, false, false},    // Punch
    {Space::Offset, 4, false, false, false},    // Shake
    {Space::Path, 3, false, false, false},      // Path
    {Space::Timeline, 0, false, false, false},  // Sequence
    {Space::None, 0, false, false, false},      // Callback
};
static_assert(std::size(kKinds) == static_cast<std::size_t>(Kind::Callback) + 1, "one row per kind");

bool IsRotation(TweenSystem::Channel ch) {
    return ch == TweenSystem::Channel::Rotation || ch == TweenSystem::Channel::LocalRotation;
}

// A rest value a moved by an offset: Euler degrees on a rotation channel.
Vec4 Offset(const TweenSystem::Hot& h, const Vec4& a, const Vec3& off) {
    if (IsRotation(h.channel)) return FromQuat(ToQuat(a) * math::Euler(off));
    return Vec4(Vec3(a) + off, 0.f);
}
}  // namespace

const TweenSystem::KindInfo& TweenSystem::Info(Kind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

void TweenSystem::Ends(const Hot& h, const Cold& c, Vec4& a, Vec4& b) {
    if (h.kind == Kind::Float) {  // a float tween keeps its ends in Hot
        a = Vec4(h.body.a, 0.f, 0.f, 0.f);
        b = Vec4(h.body.b, 0.f, 0.f, 0.f);
    } else {
        a = c.a;
        b = c.b;
    }
}

void TweenSystem::SetEnds(Hot& h, Cold& c, const Vec4& a, const Vec4& b) {
    if (h.kind == Kind::Float) {
        h.body.a = a.x;
        h.body.b = b.x;
    } else {
        c.a = a;
        c.b = b;
    }
}

bool TweenSystem::ReadFloat(Hot& h, Cold& c, float& out) {
    if (h.sharedGetter)
        out = h.sharedGetter(h.body.setter.Storage());
    else if (c.getter)
        out = c.getter().x;
    else
        return false;
    return true;
}

bool TweenSystem::ReadValue(Hot& h, Cold& c, Vec4& out) const {
    const KindInfo& k = Info(h.kind);
    if (k.space == Space::None || k.space == Space::Timeline) return false;
    if (h.channel != Channel::None) {  // a transform kind
        if (!IsRotation(h.channel))
            out = Vec4(ReadVec(h, c), 0.f);
        else if (k.euler)
            out = Vec4(math::EulerAngles(ReadRot(h, c)), 0.f);
        else
            out = FromQuat(ReadRot(h, c));
        return true;
    }
    // A value kind reads through its getter, when it has one.
    switch (h.kind) {
        case Kind::Float: {
            float x = 0.f;
            if (!ReadFloat(h, c, x)) return false;
            out = Vec4(x, 0.f, 0.f, 0.f);
            return true;
        }
        case Kind::Alpha:
            if (!c.getter) return false;
            out = Vec4(c.getter().w, 0.f, 0.f, 0.f);
            return true;
        default:
            if (!c.getter) return false;
            out = c.getter();
            return true;
    }
}

void TweenSystem::WriteValue(Hot& h, Cold& c, const Vec4& v) const {
    const KindInfo& k = Info(h.kind);
    if (k.space == Space::None || k.space == Space::Timeline) return;
    if (h.channel != Channel::None) {
        if (IsRotation(h.channel)) {
            WriteRot(h, c, k.euler ? math::Euler(Vec3(v)) : ToQuat(v));
            return;
        }
        Vec3 p(v);
        if (c.axisMask) {  // the other axes keep what they show
            Vec3 cur = ReadVec(h, c);
            for (int a = 0; a < 3; ++a)
                if (c.axisMask & (1 << a)) cur[a] = p[a];
            p = cur;
        }
        WriteVec(h, c, p);
        return;
    }
    switch (h.kind) {
        case Kind::Float:
            h.body.setter(v.x);
            break;
        case Kind::Alpha: {
            Vec4 col = c.getter();
            col.w = v.x;
            c.u.setter(col);
            break;
        }
        default:
            c.u.setter(v);
            break;
    }
}

Vec4 TweenSystem::Combine(const KindInfo& k, const Vec4& a, const Vec4& b) {
    switch (k.space) {
        case Space::Linear:
            return a + b;
        case Space::Rotation:
            return FromQuat(ToQuat(a) * ToQuat(b));
        default:  // the others take no relative end
            return b;
    }
}

float TweenSystem::Distance(const KindInfo& k, const Cold& c, const Vec4& a, const Vec4& b) {
    switch (k.space) {
        case Space::Linear:
            if (k.dims == 1) return std::abs(b.x - a.x);
            if (k.dims == 3) return glm::length(Vec3(b) - Vec3(a));
            return glm::length(b - a);
        case Space::Rotation:
        case Space::Look:
            return math::Angle(ToQuat(a), ToQuat(b));
        case Space::Turn:
            return glm::length(Vec3(b));
        case Space::Path:
            return c.lengths.empty() ? 0.f : c.lengths.back();
        default:  // punch, shake, sequence and callback keep their duration
            return -1.f;
    }
}

// The start of every kind but a float (see Startup): its start read unless
// given, a relative end made absolute, axes outside the mask held.
void TweenSystem::StartValues(std::uint32_t i, Hot& h, Cold& c, bool from, bool rel, float& distance) {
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
    distance = Distance(k, c, a, b);
}

void TweenSystem::StartKind(std::uint32_t i, Hot& h, Cold& c, const Vec4& a, Vec4& b) {
    switch (h.kind) {
        case Kind::LookAt: {
            const Vec3 dir = c.lookPoint - static_cast<Transform*>(c.target)->position();
            b = glm::length(dir) < 1e-6f ? a : FromQuat(math::LookRotation(dir, c.lookUp));
            break;
        }
        case Kind::Shake:
            ++shakeCounter_;
            c.u.wave.seed =
                static_cast<std::uint32_t>(SplitMix(seed_ ^ (std::uint64_t{shakeCounter_} << 20)));
            break;
        case Kind::Path:
            BuildPath(i);
            break;
        case Kind::Sequence:
            SetDuration(h, static_cast<float>(SeqLength(i)));
            c.playhead = kBefore;
            break;
        default:
            break;
    }
}

Vec4 TweenSystem::GivenStart(Hot& h, Cold& c, const Vec4& value, int components, bool isQuat) const {
    const KindInfo& k = Info(h.kind);
    if (k.space != Space::Linear) return isQuat ? value : FromQuat(math::Euler(Vec3(value)));
    if (k.euler) return isQuat ? Vec4(math::EulerAngles(ToQuat(value)), 0.f) : Vec4(Vec3(value), 0.f);
    if (k.dims == 1) return Vec4(value.x, 0.f, 0.f, 0.f);
    if (k.dims == 4) return value;
    if (components == 1 && c.axisMask) {
        // A single number for a one-axis tween (MoveY...) is that axis' start.
        Vec3 cur = ReadVec(h, c);
        for (int a = 0; a < 3; ++a)
            if (c.axisMask & (1 << a)) cur[a] = value.x;
        return Vec4(cur, 0.f);
    }
    if (components == 1) return Vec4(Vec3(value.x), 0.f);  // uniform scale
    return Vec4(Vec3(value), 0.f);
}

Vec4 TweenSystem::ValueAt(const Hot& h, const Cold& c, float e, float raw, float inc) const {
    Vec4 a, b;
    Ends(h, c, a, b);
    const KindInfo& k = Info(h.kind);
    switch (h.kind) {
        case Kind::Jump: {
            Vec4 p = Mix(a, b, e);
            if (inc != 0.f) p += (b - a) * inc;
            // The hops follow time, not the ease, so each arc stays symmetric.
            const float n = static_cast<float>(c.u.jump.jumps);
            float u = raw * n;
            u -= std::floor(u);
            if (raw >= 1.f || raw <= 0.f) u = 0.f;
            p.y += c.u.jump.power * 4.f * u * (1.f - u);
            return p;
        }
        case Kind::RotAdd: {
            const Quat d = math::Euler(Vec3(b) * (e + inc));
            return FromQuat(glm::normalize((c.options & kWorldAdd) ? d * ToQuat(a) : ToQuat(a) * d));
        }
        case Kind::Punch:
            return Offset(h, a, PunchOffset(Vec3(b), e, c.u.wave.vibrato, c.u.wave.elasticity));
        case Kind::Shake:
            return Offset(h, a, ShakeOffset(h, c, e));
        case Kind::Path: {
            const float total = c.lengths.empty() ? 0.f : c.lengths.back();
            Vec3 p = PathPoint(c, (c.options & kLinearPath) != 0, e * total);
            if (inc != 0.f && c.points.size() >= 2) p += (c.points.back() - c.points.front()) * inc;
            return Vec4(p, 0.f);
        }
        default:
            break;
    }
    switch (k.space) {
        case Space::Linear: {
            Vec4 v = Mix(a, b, e);
            // One-number kinds always add the loop term, as their plain formula does.
            if (inc != 0.f || k.dims == 1) v += (b - a) * inc;
            return v;
        }
        case Space::Rotation:
        case Space::Look: {
            Quat q = glm::slerp(ToQuat(a), ToQuat(b), e);
            if (inc != 0.f) q = Power(ToQuat(b) * glm::inverse(ToQuat(a)), inc) * q;
            return FromQuat(glm::normalize(q));
        }
        default:
            return a;
    }
}

// ---------------------------------------------------------------- transform access

Vec3 TweenSystem::ReadVec(const Hot& h, const Cold& c) const {
    const auto* t = static_cast<const Transform*>(c.target);
    switch (h.channel) {
        case Channel::Position:
            return t->position();
        case Channel::LocalPosition:
            return t->localPosition();
        case Channel::LocalScale:
            return t->localScale();
        default:
            return Vec3(0.f);
    }
}

void TweenSystem::WriteVec(const Hot& h, const Cold& c, const Vec3& v) const {
    auto* t = static_cast<Transform*>(c.target);
    switch (h.channel) {
        case Channel::Position:
            t->SetPosition(v);
            break;
        case Channel::LocalPosition:
            t->SetLocalPosition(v);
            break;
        case Channel::LocalScale:
            t->SetLocalScale(v);
            break;
        default:
            break;
    }
}

Quat TweenSystem::ReadRot(const Hot& h, const Cold& c) const {
    const auto* t = static_cast<const Transform*>(c.target);
    return h.channel == Channel::Rotation ? t->rotation() : t->localRotation();
}

void TweenSystem::WriteRot(const Hot& h, const Cold& c, const Quat& q) const {
    auto* t = static_cast<Transform*>(c.target);
    if (h.channel == Channel::Rotation)
        t->SetRotation(q);
    else
        t->SetLocalRotation(q);
}

// ---------------------------------------------------------------- shake and path

// Offset of a shake at eased progress e: straight moves between waypoints, the
// first and last being zero. Each waypoint is recomputed from the seed, so the
// shake replays identically in every loop and needs no storage.
Vec3 TweenSystem::ShakeOffset(const Hot& h, const Cold& c, double progress) const {
    const int n =
        std::max(2, static_cast<int>(std::lround(c.u.wave.vibrato * static_cast<double>(h.duration))));
    const double x = std::clamp(progress, 0.0, 1.0) * n;
    const int seg = std::min(static_cast<int>(x), n - 1);
    const float f = static_cast<float>(x - seg);
    const std::uint32_t seed = c.u.wave.seed;
    const float spread = c.u.wave.randomness;
    const Vec3 strength(c.b);
    const bool fade = (c.options & kFadeOut) != 0;
    Vec3 dir = RandomUnit(seed, 1);
    auto waypoint = [&](int k) {
        if (k <= 0 || k >= n) return Vec3(0.f);
        const float scale = fade ? 1.f - static_cast<float>(k) / static_cast<float>(n) : 1.f;
        return dir * strength * scale;
    };
    Vec3 before(0.f);
    for (int k = 1; k <= seg + 1; ++k) {
        if (k > 1) {
            // Roughly the reverse of the last direction, turned by up to `spread` degrees.
            const Vec3 back = -dir;
            Vec3 axis = glm::cross(back, RandomUnit(seed, 2u * static_cast<std::uint32_t>(k)));
            const float len = glm::length(axis);
            axis =
                len > 1e-4f ? axis / len : glm::cross(back, std::abs(back.y) < 0.9f ? math::Up : math::Right);
            const float angle = (Draw(seed, 7919u + static_cast<std::uint32_t>(k)) * 2.f - 1.f) * spread;
            dir = glm::normalize(glm::angleAxis(angle * math::kDeg2Rad, glm::normalize(axis)) * back);
        }
        if (k == seg) before = waypoint(k);
    }
    const Vec3 after = waypoint(seg + 1);
    return Mix(before, after, f);
}

void TweenSystem::TakePathBuffers(Cold& c) {
    if (c.points.capacity() > 0 || sparePaths_.empty()) return;
    c.points.swap(sparePaths_.back().points);
    c.lengths.swap(sparePaths_.back().lengths);
    sparePaths_.pop_back();
}

void TweenSystem::BuildPath(std::uint32_t i) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    const Vec3 start = ReadVec(h, c);
    if (h.flags & kRelative)
        for (Vec3& p : c.points) p += start;
    if (c.points.empty() || glm::length(c.points.front() - start) > 1e-6f)
        c.points.insert(c.points.begin(), start);
    const bool linear = (c.options & kLinearPath) != 0;
    const int res = linear ? 1 : std::clamp(c.resolution, 1, 100);
    c.resolution = res;
    const std::size_t segs = c.points.size() - 1;
    c.lengths.assign(segs * static_cast<std::size_t>(res) + 1, 0.f);
    Vec3 prev = c.points.front();
    float total = 0.f;
    for (std::size_t s = 0; s < segs; ++s) {
        const Vec3& p1 = c.points[s];
        const Vec3& p2 = c.points[s + 1];
        const Vec3 p0 = s > 0 ? c.points[s - 1] : 2.f * p1 - p2;
        const Vec3 p3 = s + 2 < c.points.size() ? c.points[s + 2] : 2.f * p2 - p1;
        for (int j = 1; j <= res; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(res);
            const Vec3 p = linear ? Mix(p1, p2, u) : CatmullRom(p0, p1, p2, p3, u);
            total += glm::length(p - prev);
            c.lengths[s * static_cast<std::size_t>(res) + static_cast<std::size_t>(j)] = total;
            prev = p;
        }
    }
}

Vec3 TweenSystem::PathPoint(const Cold& c, bool linear, float distance) const {
    if (c.points.empty()) return Vec3(0.f);
    if (c.points.size() == 1 || c.lengths.size() < 2 || c.lengths.back() <= 0.f) return c.points.back();
    const float total = c.lengths.back();
    if (distance >= total) return c.points.back();
    if (distance <= 0.f) return c.points.front();
    // Sample interval holding this distance, then the curve parameter inside it.
    const auto it = std::upper_bound(c.lengths.begin(), c.lengths.end(), distance);
    const std::size_t k = static_cast<std::size_t>(it - c.lengths.begin()) - 1;
    const float l0 = c.lengths[k], l1 = c.lengths[k + 1];
    const float frac = l1 > l0 ? (distance - l0) / (l1 - l0) : 0.f;
    const auto res = static_cast<std::size_t>(c.resolution);
    const std::size_t s = k / res;
    const float u = (static_cast<float>(k % res) + frac) / static_cast<float>(res);
    const Vec3& p1 = c.points[s];
    const Vec3& p2 = c.points[s + 1];
    if (linear) return Mix(p1, p2, u);
    const Vec3 p0 = s > 0 ? c.points[s - 1] : 2.f * p1 - p2;
    const Vec3 p3 = s + 2 < c.points.size() ? c.points[s + 2] : 2.f * p2 - p1;
    return CatmullRom(p0, p1, p2, p3, u);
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
        if (c.points.capacity() > 0 && sparePaths_.size() < sparePaths_.capacity())
            sparePaths_.push_back({std::move(c.points), std::move(c.lengths)});
    }
    c.used = 0;
    free_.push_back(i);
}

}  // namespace engine
