/*
 * Gives the tween system one shared form for values of different types: ends, readings and results
 * travel as a Vec4, and a table row tells which space a kind's arithmetic happens in. When a tween
 * starts, its current value is read, a relative end is combined with it, StartKind settles what
 * depends on that moment, and Distance measures the result for speed-based durations. Each later
 * update passes eased progress to ValueAt and hands the result to WriteValue. Path lengths and the
 * shake seed are made in StartKind, so it must run before those kinds are evaluated.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenInternals.h"

// The kinds: what each one's values are, how it reads its current value from
// what it animates, writes a value back and interpolates. Startup, Shift, the
// from-values and their swap are written once over these; a new kind is
// described here and nowhere else.
namespace engine {

using namespace tween_detail;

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
// Catches a missing or extra row but not two rows in the wrong order, and relies on Callback
// staying the last enumerator.
static_assert(std::size(kKinds) == static_cast<std::size_t>(Kind::Callback) + 1, "one row per kind");

bool IsRotation(TweenSystem::Channel ch) {
    return ch == TweenSystem::Channel::Rotation || ch == TweenSystem::Channel::LocalRotation;
}

// A rest value a moved by an offset: Euler degrees on a rotation channel.
Vec4 Offset(const TweenSystem::Hot& h, const Vec4& a, const Vec3& off) {
    if (h.channel == TweenSystem::Channel::LocalRotation) return FromQuat(ToQuat(a) * math::Euler(off));
    return Vec4(Vec3(a) + off, 0.f);
}
}  // namespace

// A plain table lookup with no range check, so kind must be one of the listed enumerators.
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

// The mirror of Ends: a float keeps just x of each end, so whatever a caller puts in the other
// components is dropped.
void TweenSystem::SetEnds(Hot& h, Cold& c, const Vec4& a, const Vec4& b) {
    if (h.kind == Kind::Float) {
        h.body.a = a.x;
        h.body.b = b.x;
    } else {
        c.a = a;
        c.b = b;
    }
}

// On false, out is left untouched, so a caller that fills it beforehand keeps its own start value
// when nothing can be read.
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
        case Kind::Float:
            // The shared getter wins over the tween's own getter and is handed the setter's
            // storage as its argument.
            if (h.sharedGetter)
                out = Vec4(h.sharedGetter(h.body.setter.Storage()), 0.f, 0.f, 0.f);
            else if (c.getter)
                out = Vec4(c.getter().x, 0.f, 0.f, 0.f);
            else
                return false;
            return true;
        case Kind::Alpha:
            if (!c.getter) return false;
            // Alpha is the w of the colour, moved to x so that the one-number code can treat it
            // like a float.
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
            // A RotEuler value is mixed as three plain angles and becomes a quaternion only here,
            // so going from 0 to 720 degrees on one axis really makes two turns.
            WriteRot(h, c, k.euler ? math::Euler(Vec3(v)) : ToQuat(v));
            return;
        }
        Vec3 p(v);
        // Bit 0 is x, bit 1 is y, bit 2 is z, and a zero mask writes all three. With mask 2, a
        // transform at (1, 2, 3) and a value of (9, 9, 9), the result is (1, 9, 3). Reading the
        // transform at each write lets something else move the unmasked axes meanwhile.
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
            // The colour is read again at each write, so changes made elsewhere to its other
            // components survive. This kind therefore needs a getter as well as a setter.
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

// Turns a relative end into an absolute one: 5 with a relative 3 ends at 8. For rotations the
// order matters, as a * b applies b in the frame of the start rotation. Path points are made
// absolute in BuildPath instead.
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

// Startup divides this by the speed to get the duration, so a distance of 10 at speed 5 lasts 2 s.
// A negative result means there is no distance to measure and the duration stays as given.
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
            // The end of a turn is already an amount, so the start plays no part: (90, 0, 0)
            // measures 90.
            return glm::length(Vec3(b));
        case Space::Path:
            return c.lengths.empty() ? 0.f : c.lengths.back();
        default:  // punch, shake, sequence and callback keep their duration
            return -1.f;
    }
}

// Runs once the start a is known and before the ends are stored, which is why b can still be
// replaced here.
void TweenSystem::StartKind(std::uint32_t i, Hot& h, Cold& c, const Vec4& a, Vec4& b) {
    switch (h.kind) {
        case Kind::LookAt: {
            const Vec3 dir = c.lookPoint - static_cast<Transform*>(c.target)->position();
            // A look point at the transform's own position gives no direction to face, so the end
            // becomes the start and nothing turns. The aim is computed once, and later movement
            // does not correct it.
            b = glm::length(dir) < 1e-6f ? a : FromQuat(math::LookRotation(dir, c.lookUp));
            break;
        }
        case Kind::Shake:
            // Advancing the counter first gives successive shakes different seeds, while the same
            // seed_ and count reproduce the same shake.
            ++shakeCounter_;
            c.u.wave.seed =
                static_cast<std::uint32_t>(SplitMix(seed_ ^ (std::uint64_t{shakeCounter_} << 20)));
            break;
        case Kind::Path:
            BuildPath(i);
            break;
        case Kind::Sequence:
            // The length is taken from the children as they stand at this moment and replaces the
            // duration held until now.
            SetDuration(h, static_cast<float>(SeqLength(i)));
            c.playhead = kBefore;
            break;
        default:
            break;
    }
}

// Converts a start value supplied by the caller into the form this kind stores: a quaternion for
// non-linear spaces, angles for Euler kinds, otherwise one, three or four numbers.
Vec4 TweenSystem::GivenStart(Hot& h, Cold& c, const Vec4& value, int components, bool isQuat) const {
    const KindInfo& k = Info(h.kind);
    if (k.space != Space::Linear) return isQuat ? value : FromQuat(math::Euler(Vec3(value)));
    if (k.euler) return isQuat ? Vec4(math::EulerAngles(ToQuat(value)), 0.f) : Vec4(Vec3(value), 0.f);
    if (k.dims == 1) return Vec4(value.x, 0.f, 0.f, 0.f);
    if (k.dims == 4) return value;
    if (components == 1 && c.axisMask) {
        // A single number for a one-axis tween (MoveY...) is that axis' start.
        Vec3 cur = ReadVec(h, c);
        // With the transform at (1, 2, 3), a y mask and a value of 5, the start is (1, 5, 3).
        for (int a = 0; a < 3; ++a)
            if (c.axisMask & (1 << a)) cur[a] = value.x;
        return Vec4(cur, 0.f);
    }
    if (components == 1) return Vec4(Vec3(value.x), 0.f);  // uniform scale
    return Vec4(Vec3(value), 0.f);
}

// Here e is the eased progress, raw the uneased fraction already mirrored for a returning loop,
// and inc the loop number for incremental loops, zero otherwise. The tween is not changed, so
// moments can be evaluated in any order.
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
            // With 2 jumps and power 3, raw 0.25 gives u = 0.5 and a height of 3 * 4 * 0.5 * 0.5 =
            // 3; raw 0.5 gives u = 0, a landing.
            float u = raw * n;
            u -= std::floor(u);
            if (raw >= 1.f || raw <= 0.f) u = 0.f;
            p.y += c.u.jump.power * 4.f * u * (1.f - u);
            return p;
        }
        case Kind::RotAdd: {
            // The angles are scaled before the quaternion is built, so a full turn passes through
            // 180 degrees at halfway, where a slerp between equal ends would stand still. For 90
            // degrees in loop 2 at e = 0.5 the turn is 90 * 2.5 = 225.
            const Quat d = math::Euler(Vec3(b) * (e + inc));
            // Multiplying on the left turns about the outer axes, on the right about the object's
            // own axes.
            return FromQuat(glm::normalize((c.options & kWorldAdd) ? d * ToQuat(a) : ToQuat(a) * d));
        }
        case Kind::Punch:
            // For a punch b is the kick vector rather than an end value, and the result comes back
            // to a when e reaches 1.
            return Offset(h, a, PunchOffset(Vec3(b), e, c.u.wave.vibrato, c.u.wave.elasticity));
        case Kind::Shake:
            return Offset(h, a, ShakeOffset(h, c, e));
        case Kind::Path: {
            const float total = c.lengths.empty() ? 0.f : c.lengths.back();
            // Progress is taken as a share of the measured length, so equal steps of e cover about
            // equal distances however unevenly the points are spaced.
            Vec3 p = PathPoint(c, (c.options & kLinearPath) != 0, e * total);
            // Each loop is carried on by the gap between the first and last points: on a path from
            // x = 0 to 10, a point at 3 shows as 23 in loop 2.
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
            // b * inverse(a) is the turn made by one loop. Applied once on the left it takes a to
            // b, so loop 1 begins exactly where loop 0 ended.
            if (inc != 0.f) q = Power(ToQuat(b) * glm::inverse(ToQuat(a)), inc) * q;
            return FromQuat(glm::normalize(q));
        }
        default:
            return a;
    }
}

// ---------------------------------------------------------------- transform access

Vec3 TweenSystem::ReadVec(const Hot& h, const Cold& c) const {
    // The cast is unchecked, so target must be a Transform that is still alive.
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
    // Any channel other than Rotation counts as local here, so callers test IsRotation first.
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
    // Vibrato 10 over 0.5 s gives 5 segments. At least 2 are needed because the outer waypoints
    // are zero, and a single segment would never move.
    const int n =
        std::max(2, static_cast<int>(std::lround(c.u.wave.vibrato * static_cast<double>(h.duration))));
    const double x = std::clamp(progress, 0.0, 1.0) * n;
    // At progress 1, x equals n; the cap keeps the last segment with f = 1, which lands on the
    // final zero waypoint.
    const int seg = std::min(static_cast<int>(x), n - 1);
    const float f = static_cast<float>(x - seg);
    const std::uint32_t seed = c.u.wave.seed;
    const float spread = c.u.wave.randomness;
    const Vec3 strength(c.b);
    const bool fade = (c.options & kFadeOut) != 0;
    Vec3 dir = RandomUnit(seed, 1);
    auto waypoint = [&](int k) {
        // Uses whatever dir holds at the time of the call, so it must be called for k before the
        // loop moves dir on to the next waypoint.
        if (k <= 0 || k >= n) return Vec3(0.f);
        // With 5 segments a fading shake has strength 0.8 at waypoint 1 and 0.2 at waypoint 4.
        const float scale = fade ? 1.f - static_cast<float>(k) / static_cast<float>(n) : 1.f;
        return dir * strength * scale;
    };
    Vec3 before(0.f);
    // Directions are rebuilt from the first one because each derives from the one before, so the
    // cost grows with the segment number. When the loop ends, dir belongs to waypoint seg + 1.
    for (int k = 1; k <= seg + 1; ++k) {
        if (k > 1) {
            // Roughly the reverse of the last direction, turned by up to `spread` degrees.
            const Vec3 back = -dir;
            Vec3 axis = glm::cross(back, RandomUnit(seed, 2u * static_cast<std::uint32_t>(k)));
            const float len = glm::length(axis);
            // A random vector almost parallel to back gives no usable axis. The fallback crosses
            // with Up, or with Right when back is itself nearly vertical, so the result cannot
            // vanish.
            axis =
                len > 1e-4f ? axis / len : glm::cross(back, std::abs(back.y) < 0.9f ? math::Up : math::Right);
            // Maps the draw from [0, 1) to [-spread, spread): a draw of 0.75 with a spread of 90
            // turns by 45 degrees.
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
    const Vec3 start = ReadVec(h, c);
    // The points are edited in place, so building twice with this flag would add the start twice.
    if (h.flags & kRelative)
        for (Vec3& p : c.points) p += start;
    // Follows the relative shift so that both positions are in the same space. A first point
    // already at the start is kept alone, which avoids a segment of zero length.
    if (c.points.empty() || glm::length(c.points.front() - start) > 1e-6f)
        c.points.insert(c.points.begin(), start);
    const bool linear = (c.options & kLinearPath) != 0;
    // A straight segment needs a single sample. The clamped value is stored back because PathPoint
    // uses it to turn an index in lengths into a segment.
    const int res = linear ? 1 : std::clamp(c.resolution, 1, 100);
    c.resolution = res;
    const std::size_t segs = c.points.size() - 1;
    // Holds running distances, with entry 0 left at zero: 3 points at resolution 10 give 2 * 10 +
    // 1 = 21 entries. The insertion above ensures at least one point, so segs cannot wrap below
    // zero.
    c.lengths.assign(segs * static_cast<std::size_t>(res) + 1, 0.f);
    Vec3 prev = c.points.front();
    float total = 0.f;
    for (std::size_t s = 0; s < segs; ++s) {
        const Vec3& p1 = c.points[s];
        const Vec3& p2 = c.points[s + 1];
        // The ends lack an outer neighbour, so one is extrapolated by mirroring: p1 = 2 and p2 = 5
        // give p0 = -1.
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
    // Covers a path with nowhere to go, including several points at the same place.
    if (c.points.size() == 1 || c.lengths.size() < 2 || c.lengths.back() <= 0.f) return c.points.back();
    const float total = c.lengths.back();
    // These two exits leave a distance strictly between 0 and the total, so the search below finds
    // an entry with a neighbour on both sides of the distance.
    if (distance >= total) return c.points.back();
    if (distance <= 0.f) return c.points.front();
    // Sample interval holding this distance, then the curve parameter inside it.
    const auto it = std::upper_bound(c.lengths.begin(), c.lengths.end(), distance);
    // For lengths {0, 2, 5} and distance 3, k is 1 and frac is 1/3. At resolution 2 that is
    // segment 0 with u = (1 + 1/3) / 2, about 0.67.
    const std::size_t k = static_cast<std::size_t>(it - c.lengths.begin()) - 1;
    const float l0 = c.lengths[k], l1 = c.lengths[k + 1];
    const float frac = l1 > l0 ? (distance - l0) / (l1 - l0) : 0.f;
    const auto res = static_cast<std::size_t>(c.resolution);
    const std::size_t s = k / res;
    const float u = (static_cast<float>(k % res) + frac) / static_cast<float>(res);
    const Vec3& p1 = c.points[s];
    const Vec3& p2 = c.points[s + 1];
    if (linear) return Mix(p1, p2, u);
    // Must extrapolate the neighbours as BuildPath does, or the measured lengths would belong to a
    // different curve.
    const Vec3 p0 = s > 0 ? c.points[s - 1] : 2.f * p1 - p2;
    const Vec3 p3 = s + 2 < c.points.size() ? c.points[s + 2] : 2.f * p2 - p1;
    return CatmullRom(p0, p1, p2, p3, u);
}

}  // namespace engine
