#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {
namespace {

// Frame times are floats summed into doubles; this tolerance lets a 1 s tween
// finish on frame 60 at 60 fps and on step 50 at 50 Hz despite rounding.
constexpr double kEps = 1e-5;
// Sequence playhead before its start: items at time 0 are "crossed" by the first update.
constexpr double kBefore = -1.0;
constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint32_t g_serial = 0;
TweenSystem* g_cached = nullptr;
Runtime* g_cachedRuntime = nullptr;

constexpr std::uint8_t Bit(TweenEvent e) {
    return static_cast<std::uint8_t>(1u << static_cast<int>(e));
}

Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
Vec4 FromQuat(const Quat& q) {
    return Vec4(q.x, q.y, q.z, q.w);
}
// Exact at both ends (a * 0 + b), unlike a + (b - a) * t.
Vec4 Mix(const Vec4& a, const Vec4& b, float t) {
    return a * (1.f - t) + b * t;
}
Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a * (1.f - t) + b * t;
}

// q^k for a unit quaternion (k whole turns of the same rotation).
Quat Power(const Quat& q, float k) {
    float w = std::clamp(q.w, -1.f, 1.f);
    float angle = 2.f * std::acos(w);
    float s = std::sqrt(std::max(0.f, 1.f - w * w));
    if (s < 1e-6f) return math::Identity;
    Vec3 axis(q.x / s, q.y / s, q.z / s);
    return glm::angleAxis(angle * k, axis);
}

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
// Uniform in [0, 1) from a seed and a draw number: any draw can be recomputed.
float Draw(std::uint32_t seed, std::uint32_t n) {
    std::uint64_t v = SplitMix((static_cast<std::uint64_t>(seed) << 32) | n);
    return static_cast<float>(v >> 40) / static_cast<float>(1ull << 24);
}
Vec3 RandomUnit(std::uint32_t seed, std::uint32_t n) {
    float z = Draw(seed, n * 4u) * 2.f - 1.f;
    float phi = Draw(seed, n * 4u + 1u) * 2.f * math::kPi;
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Punch curve: a kick towards `punch` that swings back and forth `vibrato`
// times while decaying to zero; back swings are scaled by elasticity.
Vec3 PunchOffset(const Vec3& punch, float t, int vibrato, float elasticity) {
    if (t <= 0.f || t >= 1.f) return Vec3(0.f);
    float wave = std::sin(math::kPi * static_cast<float>(vibrato) * t);
    if (wave < 0.f) wave *= elasticity;
    return punch * (wave * (1.f - t));
}

Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

}  // namespace

static_assert(sizeof(TweenSystem::Hot) == 128, "the hot record is two cache lines; keep it so");

// ---------------------------------------------------------------- system

TweenSystem::TweenSystem()
    : serial_(++g_serial), runtime_(Runtime::Current()), seed_(runtime_ ? runtime_->Settings().seed : 1) {}

TweenSystem::~TweenSystem() {
    if (g_cached == this) {
        g_cached = nullptr;
        g_cachedRuntime = nullptr;
    }
}

TweenSystem* TweenSystem::Get() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (rt == g_cachedRuntime && g_cached) return g_cached;
    TweenSystem& s = rt->GetOrAddSystem<TweenSystem>();
    g_cached = &s;
    g_cachedRuntime = rt;
    return &s;
}

TweenSystem* TweenSystem::Find() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (rt == g_cachedRuntime && g_cached) return g_cached;
    TweenSystem* s = rt->GetSystem<TweenSystem>();
    if (s) {
        g_cached = s;
        g_cachedRuntime = rt;
    }
    return s;
}

TweenSystem* TweenSystem::Owner(const TweenBase& h) {
    if (h.owner_ == 0) return nullptr;
    TweenSystem* s = Find();
    return s && s->serial_ == h.owner_ ? s : nullptr;
}

TweenSystem::Hot* TweenSystem::Resolve(const TweenBase& handle, std::uint32_t* index) {
    std::uint32_t i = handle.index_;
    if (handle.owner_ != serial_ || (i >> kChunkShift) >= hot_.size()) return nullptr;
    Hot& h = HotAt(i);
    if (h.generation != handle.generation_ || h.state != State::Alive) return nullptr;
    if (index) *index = i;
    return &h;
}

void TweenSystem::Grow() {
    const auto base = static_cast<std::uint32_t>(hot_.size() * kChunkSize);
    hot_.push_back(std::make_unique<HotChunk>());
    cold_.push_back(std::make_unique<ColdChunk>());
    free_.reserve(free_.size() + kChunkSize);
    // Popped from the back: hand out ascending slots so fresh tweens sit together.
    for (std::uint32_t k = kChunkSize; k-- > 0;) free_.push_back(base + k);
}

void TweenSystem::Reserve(int count) {
    if (count <= 0) return;
    const auto n = static_cast<std::size_t>(count);
    while (hot_.size() * kChunkSize < n) Grow();
    while (callbacks_.size() * kChunkSize < n / 4 + 1) {
        // Callback blocks: only tweens with callbacks use one.
        const auto base = static_cast<std::uint32_t>(callbacks_.size() * kChunkSize);
        callbacks_.push_back(std::make_unique<CallbackChunk>());
        for (std::uint32_t k = kChunkSize; k-- > 0;) {
            callbacks_.back()->items[k].nextFree = freeCallback_;
            freeCallback_ = base + k;
        }
    }
    pending_.reserve(n);
    recycle_.reserve(n);
    for (auto& l : lists_) l.reserve(n);
}

std::uint32_t TweenSystem::Create(Kind kind, Object* target, float duration) {
    if (free_.empty()) Grow();
    const std::uint32_t i = free_.back();
    free_.pop_back();
    Hot& h = HotAt(i);
    const std::uint32_t gen = h.generation;
    h = Hot{};
    h.generation = gen;
    h.state = State::Alive;
    h.kind = kind;
    if (kind == Kind::Punch || kind == Kind::Shake || kind == Kind::Sequence || kind == Kind::Callback)
        h.ease = Ease::Linear;
    if (!(duration >= 0.f) || !std::isfinite(duration)) {
        Log::Warn("tween: duration {} is not a valid time, using 0", duration);
        duration = 0.f;
    }
    h.duration = duration;
    if (++nextTicket_ == 0) nextTicket_ = 1;
    h.ticket = nextTicket_;
    if (target) SetTarget(i, target);
    pending_.push_back({i, h.ticket});
    return i;
}

void TweenSystem::SetTarget(std::uint32_t i, Object* target) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if (target) {
        c.life = target->LifeBlock();
        h.life = c.life.get();
        h.lifeGeneration = c.life->generation;
    } else {
        c.life.reset();
        h.life = nullptr;
        h.lifeGeneration = 0;
    }
    h.target = target;
}

void TweenSystem::SetLink(std::uint32_t i, Object* owner) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    if (owner) {
        c.link = owner->LifeBlock();
        c.linkGeneration = c.link->generation;
        h.flags |= kHasLink;
    } else {
        c.link.reset();
        h.flags &= ~kHasLink;
    }
}

void TweenSystem::SetMode(std::uint32_t i, UpdateMode mode) {
    Hot& h = HotAt(i);
    if (h.mode == mode) return;
    h.mode = mode;
    if (h.flags & kNested) return;
    // A fresh ticket turns the old list entry stale; the tween joins its new list next pass.
    if (++nextTicket_ == 0) nextTicket_ = 1;
    h.ticket = nextTicket_;
    pending_.push_back({i, h.ticket});
}

void TweenSystem::SetCallback(std::uint32_t i, TweenEvent which, TweenCallback&& fn) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    const auto slot = static_cast<std::size_t>(which);
    if (!fn) {
        if (c.callbackBlock != kNone) Callbacks(c.callbackBlock).fn[slot].Reset();
        h.callbacks &= static_cast<std::uint8_t>(~Bit(which));
        return;
    }
    if (c.callbackBlock == kNone) {
        if (freeCallback_ == kNone) {
            const auto base = static_cast<std::uint32_t>(callbacks_.size() * kChunkSize);
            callbacks_.push_back(std::make_unique<CallbackChunk>());
            for (std::uint32_t k = kChunkSize; k-- > 0;) {
                callbacks_.back()->items[k].nextFree = freeCallback_;
                freeCallback_ = base + k;
            }
        }
        c.callbackBlock = freeCallback_;
        freeCallback_ = Callbacks(freeCallback_).nextFree;
    }
    Callbacks(c.callbackBlock).fn[slot] = std::move(fn);
    h.callbacks |= Bit(which);
}

void TweenSystem::ReleaseCallbacks(Cold& c) {
    if (c.callbackBlock == kNone) return;
    const std::uint32_t block = c.callbackBlock;
    c.callbackBlock = kNone;
    CallbackBlock& b = Callbacks(block);
    for (auto& f : b.fn) f.Reset();
    b.nextFree = freeCallback_;
    freeCallback_ = block;
}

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
        if (h.ticket == e.ticket && h.state == State::Alive)
            lists_[static_cast<std::size_t>(h.mode)].push_back(e);
    }
    pending_.clear();
}

bool TweenSystem::TargetsAlive(std::uint32_t i, Hot& h) {
    if (h.life && !(h.life->alive && h.life->generation == h.lifeGeneration)) return false;
    if (h.flags & kHasLink) {
        const Cold& c = ColdAt(i);
        if (!(c.link->alive && c.link->generation == c.linkGeneration)) return false;
    }
    return true;
}

void TweenSystem::Pass(UpdateMode mode, double dt) {
    auto& list = lists_[static_cast<std::size_t>(mode)];
    const std::size_t n = list.size();
    std::size_t stale = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Entry e = list[k];
        Hot& h = HotAt(e.index);
        if (h.ticket != e.ticket || h.state != State::Alive) {
            list[k].ticket = 0;
            ++stale;
            continue;
        }
        if (h.flags & (kPaused | kCompleted)) continue;
        if (!TargetsAlive(e.index, h)) {
            KillNow(e.index, false);
            list[k].ticket = 0;
            ++stale;
            continue;
        }
        Goto(e.index, h.elapsed + dt, false);
        if (h.ticket != e.ticket || h.state != State::Alive) {
            list[k].ticket = 0;
            ++stale;
        }
    }
    if (stale > 0)
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.ticket == 0; }),
                   list.end());
}

// ---------------------------------------------------------------- playing

double TweenSystem::LoopLength(std::uint32_t i) const {
    const Hot& h = const_cast<TweenSystem*>(this)->HotAt(i);
    return h.duration;
}

double TweenSystem::Span(std::uint32_t i) {
    const Hot& h = HotAt(i);
    if (h.kind == Kind::Callback) return h.delay;
    const int loops = h.loops < 1 ? 1 : h.loops;
    return h.delay + static_cast<double>(h.duration) * loops;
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
    const std::uint32_t gen = h.generation;
    // Chunks never move and recycling waits for the outermost Busy scope, so the
    // callable stays valid even if it kills its own tween.
    Callbacks(ColdAt(i).callbackBlock).fn[static_cast<std::size_t>(which)]();
    return IsAlive(i, gen);
}

bool TweenSystem::Startup(std::uint32_t i, bool silent) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    h.flags |= kStarted;
    const bool from = (h.flags & kFromSet) != 0;
    const bool rel = (h.flags & kRelative) != 0;
    float distance = -1.f;  // for speed-based tweens
    switch (h.kind) {
        case Kind::Value:
            if (!from && c.getter) h.a = c.getter();
            if (rel) h.b += h.a;
            distance = glm::length(h.b - h.a);
            break;
        case Kind::QuatValue:
            if (!from && c.getter) h.a = c.getter();
            if (rel) h.b = FromQuat(ToQuat(h.a) * ToQuat(h.b));
            distance = math::Angle(ToQuat(h.a), ToQuat(h.b));
            break;
        case Kind::Alpha:
            if (!from && c.getter) h.a.x = c.getter().w;
            if (rel) h.b.x += h.a.x;
            distance = std::abs(h.b.x - h.a.x);
            break;
        case Kind::Vector:
            if (!from) h.a = Vec4(ReadVec(h), 0.f);
            if (rel) h.b += h.a;
            for (int k = 0; k < 3; ++k)
                if (h.axisMask && !(h.axisMask & (1 << k))) h.b[k] = h.a[k];
            distance = glm::length(Vec3(h.b) - Vec3(h.a));
            break;
        case Kind::RotFast:
            if (!from) h.a = FromQuat(ReadRot(h));
            if (rel) h.b = FromQuat(ToQuat(h.a) * ToQuat(h.b));
            distance = math::Angle(ToQuat(h.a), ToQuat(h.b));
            break;
        case Kind::RotEuler:
            if (!from) h.a = Vec4(math::EulerAngles(ReadRot(h)), 0.f);
            if (rel) h.b += h.a;
            distance = glm::length(Vec3(h.b) - Vec3(h.a));
            break;
        case Kind::RotAdd:
            if (!from) h.a = FromQuat(ReadRot(h));
            distance = glm::length(Vec3(h.b));
            break;
        case Kind::LookAt: {
            if (!from) h.a = FromQuat(ReadRot(h));
            const Vec3 dir = c.lookPoint - static_cast<Transform*>(h.target)->position();
            h.b = glm::length(dir) < 1e-6f ? h.a : FromQuat(math::LookRotation(dir, c.lookUp));
            distance = math::Angle(ToQuat(h.a), ToQuat(h.b));
            break;
        }
        case Kind::Jump:
            if (!from) h.a = Vec4(ReadVec(h), 0.f);
            if (rel) h.b += h.a;
            distance = glm::length(Vec3(h.b) - Vec3(h.a));
            break;
        case Kind::Punch:
        case Kind::Shake:
            if (h.channel == Channel::LocalRotation)
                h.a = FromQuat(ReadRot(h));
            else
                h.a = Vec4(ReadVec(h), 0.f);
            if (h.kind == Kind::Shake) {
                ++shakeCounter_;
                h.u.wave.seed =
                    static_cast<std::uint32_t>(SplitMix(seed_ ^ (std::uint64_t{shakeCounter_} << 20)));
            }
            break;
        case Kind::Path:
            BuildPath(i);
            distance = c.lengths.empty() ? 0.f : c.lengths.back();
            break;
        case Kind::Sequence:
            h.duration = static_cast<float>(SeqLength(i));
            c.length = h.duration;
            c.playhead = kBefore;
            break;
        case Kind::Callback:
            break;
    }
    if ((h.flags & kSpeedBased) && distance >= 0.f) {
        const float speed = h.duration;
        if (speed > 0.f && std::isfinite(speed)) {
            h.duration = distance / speed;
        } else {
            Log::Warn("tween: speed {} is not positive, the tween completes at once", speed);
            h.duration = 0.f;
        }
    }
    if (silent) return true;
    return Fire(i, TweenEvent::Start);
}

bool TweenSystem::Goto(std::uint32_t i, double to, bool silent) {
    Hot& h = HotAt(i);
    const std::uint32_t gen = h.generation;
    const double from = h.elapsed;
    h.elapsed = to;
    const bool fresh = !(h.flags & kStarted);
    if (fresh) {
        if (to + kEps < h.delay) return true;
        if (!Startup(i, silent)) return false;
    }
    if (h.kind == Kind::Callback) {
        if (!silent && to >= from && !Fire(i, TweenEvent::Action)) return false;
    }

    const double D = h.duration;
    bool endless = h.loops < 0 && !(h.flags & kCompleting);
    if (endless && D <= 0.0) {
        Log::Warn("tween: an endless loop needs a duration; playing it once");
        h.loops = 1;
        endless = false;
    }
    const int loops = endless ? 0 : std::max(h.loops, 1);
    const double delay = h.delay;
    const double end = endless ? kInf : delay + D * loops;
    const bool isSeq = h.kind == Kind::Sequence;

    auto locate = [&](double t, int& k, double& pos) {
        double x = t - delay;
        if (x < 0.0) x = 0.0;
        if (!endless && x + kEps >= D * loops) {
            k = loops - 1;
            pos = D;
            return;
        }
        if (D <= 0.0) {
            k = 0;
            pos = 0.0;
            return;
        }
        const double q = std::floor((x + kEps) / D);
        k = q >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(q);
        pos = std::clamp(x - q * D, 0.0, D);
    };
    // The playhead of a sequence in loop k at position pos: mirrored on the way
    // back of a back-and-forth loop, then eased.
    auto playhead = [&](int k, double pos) {
        double f = D > 0.0 ? pos / D : 1.0;
        if (h.loopType == LoopType::Yoyo && (k & 1)) f = 1.0 - f;
        if (h.ease == Ease::Linear) return f * D;
        return static_cast<double>(
                   EvaluateEase(h.ease, static_cast<float>(f), ColdAt(i).easeA, ColdAt(i).easeB)) *
               D;
    };
    auto loopEdge = [&](int k, bool atEnd) {
        const bool back = h.loopType == LoopType::Yoyo && (k & 1);
        return (atEnd != back) ? D : 0.0;
    };

    int k0 = 0, k1 = 0;
    double p0 = 0.0, p1 = 0.0;
    locate(from, k0, p0);
    locate(to, k1, p1);
    const bool wasDone = !fresh && !endless && from + kEps >= end;
    const bool done = !endless && to + kEps >= end;
    if (to >= from) {
        for (int j = k0; j < k1; ++j) {
            if (isSeq && !SeqMoveTo(i, loopEdge(j, true), silent)) return false;
            if (!silent && !Fire(i, TweenEvent::StepComplete)) return false;
            if (isSeq && !SeqWrap(i, j + 1, true)) return false;
        }
    } else {
        for (int j = k0; j > k1; --j) {
            if (isSeq && !SeqMoveTo(i, loopEdge(j, false), silent)) return false;
            if (isSeq && !SeqWrap(i, j - 1, false)) return false;
        }
    }
    if (wasDone && done) return true;

    if (isSeq) {
        if (!SeqMoveTo(i, playhead(k1, p1), silent)) return false;
    } else if (h.kind != Kind::Callback) {
        Apply(i, k1, p1);
    }
    if (!silent && (h.callbacks & Bit(TweenEvent::Update)) && !Fire(i, TweenEvent::Update)) return false;

    if (done && !wasDone && to >= from) {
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
            const double start = ColdAt(ch).start;
            const double tf = from - start, tt = s - start;
            if (hc.kind == Kind::Callback) {
                if (!silent && tf + kEps < 0.0 && tt + kEps >= 0.0 && TargetsAlive(ch, hc))
                    Fire(ch, TweenEvent::Action);
            } else if (tt + kEps >= 0.0 && TargetsAlive(ch, hc)) {
                const double target = std::clamp(tt, 0.0, Span(ch));
                if (!((hc.flags & kStarted) && target == hc.elapsed)) Goto(ch, target, silent);
            }
            if (!IsAlive(seq, gen)) return false;
        }
    } else {
        for (std::uint32_t ch = c.lastChild; ch != kNone; ch = ColdAt(ch).prevSibling) {
            Hot& hc = HotAt(ch);
            const double start = ColdAt(ch).start;
            const double tf = from - start, tt = s - start;
            if (hc.kind == Kind::Callback) {
                if (!silent && tf - kEps > 0.0 && tt - kEps <= 0.0 && TargetsAlive(ch, hc))
                    Fire(ch, TweenEvent::Action);
            } else if ((hc.flags & kStarted) && TargetsAlive(ch, hc)) {
                const double target = std::clamp(tt, 0.0, Span(ch));
                if (target != hc.elapsed) Goto(ch, target, silent);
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
    const float s = static_cast<float>(sign);
    switch (h.kind) {
        case Kind::Value:
        case Kind::Alpha:
        case Kind::Vector:
        case Kind::RotEuler:
        case Kind::Jump: {
            const Vec4 d = (h.b - h.a) * s;
            h.a += d;
            h.b += d;
            break;
        }
        case Kind::QuatValue:
        case Kind::RotFast:
        case Kind::LookAt: {
            const Quat a = ToQuat(h.a), b = ToQuat(h.b);
            const Quat d = Power(b * glm::inverse(a), s);
            h.a = FromQuat(glm::normalize(d * a));
            h.b = FromQuat(glm::normalize(d * b));
            break;
        }
        case Kind::RotAdd: {
            const Quat d = math::Euler(Vec3(h.b) * s);
            h.a = FromQuat((h.flags & kWorldAdd) ? d * ToQuat(h.a) : ToQuat(h.a) * d);
            break;
        }
        case Kind::Path: {
            Cold& c = ColdAt(i);
            if (c.points.size() >= 2) {
                const Vec3 d = (c.points.back() - c.points.front()) * s;
                for (Vec3& p : c.points) p += d;
            }
            break;
        }
        case Kind::Sequence:
            for (std::uint32_t ch = ColdAt(i).firstChild; ch != kNone; ch = ColdAt(ch).nextSibling)
                Shift(ch, sign);
            break;
        default:
            break;
    }
}

void TweenSystem::Apply(std::uint32_t i, int loop, double pos) {
    Hot& h = HotAt(i);
    const double D = h.duration;
    float f = D > 0.0 ? static_cast<float>(pos / D) : 1.f;
    if (h.loopType == LoopType::Yoyo && (loop & 1)) f = 1.f - f;
    float e;
    if (h.flags & kEaseParams) {
        const Cold& c = ColdAt(i);
        e = EvaluateEase(h.ease, f, c.easeA, c.easeB);
    } else {
        e = EvaluateEase(h.ease, f);
    }
    const float inc = h.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.f;
    switch (h.kind) {
        case Kind::Value: {
            Vec4 v = Mix(h.a, h.b, e);
            if (inc != 0.f) v += (h.b - h.a) * inc;
            h.u.setter(v);
            break;
        }
        case Kind::QuatValue: {
            Quat q = glm::slerp(ToQuat(h.a), ToQuat(h.b), e);
            if (inc != 0.f) q = Power(ToQuat(h.b) * glm::inverse(ToQuat(h.a)), inc) * q;
            h.u.setter(FromQuat(glm::normalize(q)));
            break;
        }
        case Kind::Alpha: {
            Vec4 col = ColdAt(i).getter();
            col.w = h.a.x * (1.f - e) + h.b.x * e + (h.b.x - h.a.x) * inc;
            h.u.setter(col);
            break;
        }
        case Kind::Vector: {
            Vec3 v = Mix(Vec3(h.a), Vec3(h.b), e);
            if (inc != 0.f) v += (Vec3(h.b) - Vec3(h.a)) * inc;
            if (h.axisMask) {
                Vec3 cur = ReadVec(h);
                for (int k = 0; k < 3; ++k)
                    if (h.axisMask & (1 << k)) cur[k] = v[k];
                v = cur;
            }
            WriteVec(h, v);
            break;
        }
        case Kind::RotFast:
        case Kind::LookAt: {
            Quat q = glm::slerp(ToQuat(h.a), ToQuat(h.b), e);
            if (inc != 0.f) q = Power(ToQuat(h.b) * glm::inverse(ToQuat(h.a)), inc) * q;
            WriteRot(h, glm::normalize(q));
            break;
        }
        case Kind::RotEuler: {
            Vec3 v = Mix(Vec3(h.a), Vec3(h.b), e);
            if (inc != 0.f) v += (Vec3(h.b) - Vec3(h.a)) * inc;
            WriteRot(h, math::Euler(v));
            break;
        }
        case Kind::RotAdd: {
            const Quat d = math::Euler(Vec3(h.b) * (e + inc));
            WriteRot(h, glm::normalize((h.flags & kWorldAdd) ? d * ToQuat(h.a) : ToQuat(h.a) * d));
            break;
        }
        case Kind::Jump: {
            Vec3 p = Mix(Vec3(h.a), Vec3(h.b), e);
            if (inc != 0.f) p += (Vec3(h.b) - Vec3(h.a)) * inc;
            // The hops follow time, not the ease, so each arc stays symmetric.
            const float n = static_cast<float>(h.u.jump.jumps);
            float u = f * n;
            u -= std::floor(u);
            if (f >= 1.f || f <= 0.f) u = 0.f;
            p.y += h.u.jump.power * 4.f * u * (1.f - u);
            WriteVec(h, p);
            break;
        }
        case Kind::Punch: {
            const Vec3 off = PunchOffset(Vec3(h.b), e, h.u.wave.vibrato, h.u.wave.elasticity);
            if (h.channel == Channel::LocalRotation)
                WriteRot(h, ToQuat(h.a) * math::Euler(off));
            else
                WriteVec(h, Vec3(h.a) + off);
            break;
        }
        case Kind::Shake: {
            const Vec3 off = ShakeOffset(h, e);
            if (h.channel == Channel::LocalRotation)
                WriteRot(h, ToQuat(h.a) * math::Euler(off));
            else
                WriteVec(h, Vec3(h.a) + off);
            break;
        }
        case Kind::Path: {
            const Cold& c = ColdAt(i);
            const float total = c.lengths.empty() ? 0.f : c.lengths.back();
            Vec3 p = PathPoint(c, (h.flags & kLinearPath) != 0, e * total);
            if (inc != 0.f && c.points.size() >= 2) p += (c.points.back() - c.points.front()) * inc;
            WriteVec(h, p);
            break;
        }
        case Kind::Sequence:
        case Kind::Callback:
            break;
    }
}

// ---------------------------------------------------------------- transform kinds

Vec3 TweenSystem::ReadVec(const Hot& h) const {
    const auto* t = static_cast<const Transform*>(h.target);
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

void TweenSystem::WriteVec(const Hot& h, const Vec3& v) const {
    auto* t = static_cast<Transform*>(h.target);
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

Quat TweenSystem::ReadRot(const Hot& h) const {
    const auto* t = static_cast<const Transform*>(h.target);
    return h.channel == Channel::Rotation ? t->rotation() : t->localRotation();
}

void TweenSystem::WriteRot(const Hot& h, const Quat& q) const {
    auto* t = static_cast<Transform*>(h.target);
    if (h.channel == Channel::Rotation)
        t->SetRotation(q);
    else
        t->SetLocalRotation(q);
}

// Offset of a shake at eased progress e: straight moves between waypoints, the
// first and last being zero. Each waypoint is recomputed from the seed, so the
// shake replays identically in every loop and needs no storage.
Vec3 TweenSystem::ShakeOffset(const Hot& h, double progress) const {
    const int n =
        std::max(2, static_cast<int>(std::lround(h.u.wave.vibrato * static_cast<double>(h.duration))));
    const double x = std::clamp(progress, 0.0, 1.0) * n;
    const int seg = std::min(static_cast<int>(x), n - 1);
    const float f = static_cast<float>(x - seg);
    const std::uint32_t seed = h.u.wave.seed;
    const float spread = h.u.wave.randomness;
    const Vec3 strength(h.b);
    const bool fade = (h.flags & kFadeOut) != 0;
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

void TweenSystem::BuildPath(std::uint32_t i) {
    Hot& h = HotAt(i);
    Cold& c = ColdAt(i);
    const Vec3 start = ReadVec(h);
    if (h.flags & kRelative)
        for (Vec3& p : c.points) p += start;
    if (c.points.empty() || glm::length(c.points.front() - start) > 1e-6f)
        c.points.insert(c.points.begin(), start);
    const int res = (h.flags & kLinearPath) ? 1 : std::clamp(c.resolution, 1, 100);
    c.resolution = res;
    const std::size_t segs = c.points.size() - 1;
    c.lengths.assign(segs * static_cast<std::size_t>(res) + 1, 0.f);
    Vec3 prev = c.points.front();
    float total = 0.f;
    for (std::size_t s = 0; s < segs; ++s) {
        for (int j = 1; j <= res; ++j) {
            const std::size_t k = s * static_cast<std::size_t>(res) + static_cast<std::size_t>(j);
            const float u = static_cast<float>(j) / static_cast<float>(res);
            // Sample positions directly (not through PathPoint, which needs the table).
            const Vec3& p1 = c.points[s];
            const Vec3& p2 = c.points[s + 1];
            Vec3 p;
            if (h.flags & kLinearPath) {
                p = Mix(p1, p2, u);
            } else {
                const Vec3 p0 = s > 0 ? c.points[s - 1] : 2.f * p1 - p2;
                const Vec3 p3 = s + 2 < c.points.size() ? c.points[s + 2] : 2.f * p2 - p1;
                p = CatmullRom(p0, p1, p2, p3, u);
            }
            total += glm::length(p - prev);
            c.lengths[k] = total;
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

// ---------------------------------------------------------------- configuration

void TweenSystem::ApplyFrom(std::uint32_t i, const Vec4& value, int components, bool isQuat) {
    Hot& h = HotAt(i);
    if (h.flags & kStarted) {
        Log::Warn("tween: From() on a tween that already started is ignored");
        return;
    }
    switch (h.kind) {
        case Kind::Value:
            h.a = value;
            break;
        case Kind::QuatValue:
            h.a = isQuat ? value : FromQuat(math::Euler(Vec3(value)));
            break;
        case Kind::Alpha:
            h.a.x = value.x;
            break;
        case Kind::Vector:
        case Kind::Jump:
            if (components == 1 && h.axisMask) {
                // A single number for a one-axis tween (MoveY...) is that axis' start.
                Vec3 cur = ReadVec(h);
                for (int k = 0; k < 3; ++k)
                    if (h.axisMask & (1 << k)) cur[k] = value.x;
                h.a = Vec4(cur, 0.f);
            } else if (components == 1) {
                h.a = Vec4(Vec3(value.x), 0.f);  // uniform scale
            } else {
                h.a = Vec4(Vec3(value), 0.f);
            }
            break;
        case Kind::RotFast:
        case Kind::RotAdd:
        case Kind::LookAt:
            h.a = isQuat ? value : FromQuat(math::Euler(Vec3(value)));
            break;
        case Kind::RotEuler:
            h.a = isQuat ? Vec4(math::EulerAngles(ToQuat(value)), 0.f) : Vec4(Vec3(value), 0.f);
            break;
        default:
            Log::Warn("tween: From() is not supported by punch, shake, path, sequence or callback tweens");
            return;
    }
    h.flags |= kFromSet;
    if (TargetsAlive(i, h)) {
        // Show the start value at once; for a relative tween the end is resolved at start.
        const Vec4 savedB = h.b;
        if (h.kind == Kind::Value || h.kind == Kind::QuatValue || h.kind == Kind::Alpha ||
            h.kind == Kind::Vector || h.kind == Kind::RotFast || h.kind == Kind::RotEuler ||
            h.kind == Kind::LookAt || h.kind == Kind::Jump) {
            h.b = h.a;
            const std::uint16_t flags = h.flags;
            const Ease ease = h.ease;
            h.ease = Ease::Linear;
            Apply(i, 0, 0.0);
            h.ease = ease;
            h.flags = flags;
        } else if (h.kind == Kind::RotAdd) {
            WriteRot(h, ToQuat(h.a));
        }
        h.b = savedB;
    }
}

void TweenSystem::ApplyFromCurrent(std::uint32_t i) {
    Hot& h = HotAt(i);
    if (h.flags & kStarted) {
        Log::Warn("tween: From() on a tween that already started is ignored");
        return;
    }
    if (!TargetsAlive(i, h)) return;
    Cold& c = ColdAt(i);
    // Swap: the current value becomes the end, the given end (relative: offset) the start.
    Vec4 current;
    bool quat = false;
    switch (h.kind) {
        case Kind::Value:
            if (!c.getter) return;
            current = c.getter();
            break;
        case Kind::QuatValue:
            if (!c.getter) return;
            current = c.getter();
            quat = true;
            break;
        case Kind::Alpha:
            if (!c.getter) return;
            current = Vec4(c.getter().w, 0.f, 0.f, 0.f);
            break;
        case Kind::Vector:
        case Kind::Jump:
            current = Vec4(ReadVec(h), 0.f);
            break;
        case Kind::RotFast:
            current = FromQuat(ReadRot(h));
            quat = true;
            break;
        case Kind::RotEuler:
            current = Vec4(math::EulerAngles(ReadRot(h)), 0.f);
            break;
        default:
            Log::Warn("tween: From() is only supported by value, move, scale, jump and rotate tweens");
            return;
    }
    Vec4 start = h.b;
    if (h.flags & kRelative) {
        start = quat ? FromQuat(ToQuat(current) * ToQuat(h.b)) : current + h.b;
        h.flags &= ~kRelative;
    }
    if (h.kind == Kind::Vector && h.axisMask) {
        for (int k = 0; k < 3; ++k)
            if (!(h.axisMask & (1 << k))) start[k] = current[k];
    }
    h.b = current;
    ApplyFrom(i, start, 4, quat);
}

bool TweenSystem::AddToSequence(std::uint32_t seq, std::uint32_t child, int place, double at) {
    Hot& hs = HotAt(seq);
    Hot& hc = HotAt(child);
    if (hs.flags & kStarted) {
        Log::Warn("tween: a sequence that already started cannot take more items");
        return false;
    }
    if (seq == child || (hc.flags & kNested) || (hc.flags & kStarted) || hc.elapsed != 0.0) {
        Log::Warn(
            "tween: only a fresh top-level tween can join a sequence (not itself, a nested or a running "
            "one)");
        return false;
    }
    for (std::uint32_t p = seq; p != kNone; p = ColdAt(p).parent) {
        if (p == child) {
            Log::Warn("tween: a sequence cannot contain itself");
            return false;
        }
    }
    if (hc.loops < 0) {
        Log::Warn("tween: a nested tween cannot loop forever; it plays once");
        hc.loops = 1;
    }
    if (hc.flags & kSpeedBased) {
        Log::Warn("tween: a nested tween cannot be speed-based; its value is used as the duration");
        hc.flags &= ~kSpeedBased;
    }
    Cold& cs = ColdAt(seq);
    Cold& cc = ColdAt(child);
    const double span = Span(child);
    const double len = SeqLength(seq);
    const auto where = static_cast<Sequence::Place>(place);
    double start = 0.0;
    switch (where) {
        case Sequence::Place::Append:
            start = len;
            break;
        case Sequence::Place::Join:
            start = cs.lastStart;
            break;
        case Sequence::Place::Insert:
            start = std::max(0.0, at);
            break;
        case Sequence::Place::Prepend:
            for (std::uint32_t ch = cs.firstChild; ch != kNone; ch = ColdAt(ch).nextSibling)
                ColdAt(ch).start += span;
            if (cs.cursor > 0.0) cs.cursor += span;
            start = 0.0;
            break;
    }
    cs.lastStart = start;
    hc.flags |= kNested;
    hc.ticket = 0;  // off the update lists: the sequence drives it
    cc.parent = seq;
    cc.start = start;
    if (where == Sequence::Place::Prepend) {
        cc.prevSibling = kNone;
        cc.nextSibling = cs.firstChild;
        if (cs.firstChild != kNone) ColdAt(cs.firstChild).prevSibling = child;
        cs.firstChild = child;
        if (cs.lastChild == kNone) cs.lastChild = child;
    } else {
        cc.nextSibling = kNone;
        cc.prevSibling = cs.lastChild;
        if (cs.lastChild != kNone) ColdAt(cs.lastChild).nextSibling = child;
        cs.lastChild = child;
        if (cs.firstChild == kNone) cs.firstChild = child;
    }
    hs.duration = static_cast<float>(SeqLength(seq));
    return true;
}

bool TweenSystem::AddInterval(std::uint32_t seq, double seconds, bool prepend) {
    Hot& hs = HotAt(seq);
    if (hs.flags & kStarted) {
        Log::Warn("tween: a sequence that already started cannot take more items");
        return false;
    }
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
        Log::Warn("tween: interval {} is not a valid time, ignored", seconds);
        return false;
    }
    Cold& cs = ColdAt(seq);
    if (prepend) {
        for (std::uint32_t ch = cs.firstChild; ch != kNone; ch = ColdAt(ch).nextSibling)
            ColdAt(ch).start += seconds;
        cs.cursor += seconds;
        cs.lastStart = 0.0;
    } else {
        const double len = SeqLength(seq);
        cs.lastStart = len;
        cs.cursor = len + seconds;
    }
    hs.duration = static_cast<float>(SeqLength(seq));
    return true;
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

void TweenSystem::Restart(std::uint32_t i, bool includeDelay) {
    Busy busy(*this);
    Hot& h = HotAt(i);
    if (h.flags & kNested) return;
    if (!TargetsAlive(i, h)) {
        KillNow(i, false);
        return;
    }
    if (h.flags & kCompleting) {
        h.flags &= ~kCompleting;
        h.loops = -1;
    }
    h.flags &= ~(kCompleted | kPaused);
    if (h.flags & kStarted) {
        if (h.kind == Kind::Sequence) {
            const std::uint32_t gen = h.generation;
            if (!SeqMoveTo(i, 0.0, true) || !IsAlive(i, gen)) return;
            ColdAt(i).playhead = kBefore;
        } else if (h.kind != Kind::Callback) {
            Apply(i, 0, 0.0);
        }
    }
    h.elapsed = includeDelay ? 0.0 : h.delay;
}

void TweenSystem::CompleteNow(std::uint32_t i) {
    Busy busy(*this);
    Hot& h = HotAt(i);
    if ((h.flags & kNested) || (h.flags & kCompleted)) return;
    if (!TargetsAlive(i, h)) {
        KillNow(i, false);
        return;
    }
    const std::uint32_t gen = h.generation;
    if (!(h.flags & kStarted)) {
        // Start it first so the end values (relative, speed-based, sequence length) are known.
        if (!Goto(i, std::max(h.elapsed, static_cast<double>(h.delay)), false)) return;
        if (!IsAlive(i, gen) || (h.flags & kCompleted)) return;
    }
    if (h.loops < 0) {
        const double D = h.duration;
        const double x = std::max(0.0, h.elapsed - h.delay);
        const double loop = D > 0.0 ? std::floor((x + kEps) / D) : 0.0;
        h.loops = static_cast<int>(std::min(loop + 1.0, static_cast<double>(INT_MAX)));
        h.flags |= kCompleting;
    }
    const double end = h.delay + static_cast<double>(h.duration) * std::max(h.loops, 1);
    Goto(i, std::max(end, h.elapsed), false);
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
        if (!IsAlive(i, gen)) return;
    }
    KillNow(i, true);
}

void TweenSystem::MarkKilled(std::uint32_t i) {
    Hot& h = HotAt(i);
    h.state = State::Killed;
    h.ticket = 0;
    recycle_.push_back(i);
    if (h.kind == Kind::Sequence)
        for (std::uint32_t ch = ColdAt(i).firstChild; ch != kNone; ch = ColdAt(ch).nextSibling)
            MarkKilled(ch);
}

void TweenSystem::KillNow(std::uint32_t i, bool fireKill) {
    Hot& h = HotAt(i);
    if (h.state != State::Alive) return;
    Busy busy(*this);
    const bool hasKill = fireKill && (h.callbacks & Bit(TweenEvent::Kill));
    MarkKilled(i);
    if (hasKill) Callbacks(ColdAt(i).callbackBlock).fn[static_cast<std::size_t>(TweenEvent::Kill)]();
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
    if (h.state != State::Killed) return;
    Cold& c = ColdAt(i);
    ++h.generation;
    h.state = State::Free;
    h.ticket = 0;
    h.target = nullptr;
    h.life = nullptr;
    h.callbacks = 0;
    h.u.setter = TweenSetter();
    c.life.reset();
    c.link.reset();
    ReleaseCallbacks(c);
    c.getter = TweenGetter();
    c.hasIntId = false;
    c.stringId.clear();
    c.parent = kNone;
    c.firstChild = c.lastChild = c.nextSibling = c.prevSibling = kNone;
    c.start = c.cursor = c.lastStart = c.length = 0.0;
    c.playhead = kBefore;
    c.easeA = c.easeB = 0.f;
    c.points.clear();
    c.lengths.clear();
    c.resolution = 10;
    free_.push_back(i);
}

int TweenSystem::ForEachTop(Op op, const Object* target, const int* intId, const std::string_view* stringId) {
    Busy busy(*this);
    int count = 0;
    auto visit = [&](std::vector<Entry>& list) {
        const std::size_t n = list.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Entry e = list[k];
            Hot& h = HotAt(e.index);
            if (h.ticket != e.ticket || h.state != State::Alive || (h.flags & kNested)) continue;
            if (target && h.target != target) continue;
            if (intId || stringId) {
                const Cold& c = ColdAt(e.index);
                if (intId && !(c.hasIntId && c.intId == *intId)) continue;
                if (stringId && (c.stringId.empty() || c.stringId != *stringId)) continue;
            }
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

int TweenSystem::ActiveCount() {
    return ForEachTop(Op::Count, nullptr, nullptr, nullptr);
}

int TweenSystem::CompletedLoopsOf(std::uint32_t i) {
    const Hot& h = HotAt(i);
    if (h.flags & kCompleted) return std::max(h.loops, 1);
    const double D = h.duration;
    if (D <= 0.0) return 0;
    const double x = std::max(0.0, h.elapsed - h.delay);
    const double k = std::floor((x + kEps) / D);
    if (h.loops >= 0) return static_cast<int>(std::min(k, static_cast<double>(std::max(h.loops, 1))));
    return static_cast<int>(std::min(k, static_cast<double>(INT_MAX)));
}

}  // namespace engine
