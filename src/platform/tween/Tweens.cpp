/*
 * Turns each start call into a record in the current runtime's tween system and returns a handle
 * to it. Every start goes through New, which fetches the system and creates the record; the
 * starter then fills the record's hot and cold parts and wraps its index with MakeTween or
 * MakeSequence. Transform starters share StartTransform, and some then resolve the returned handle
 * back to its index to add settings of their own. A start that fails gives an empty handle, so
 * callers can chain options without checking. Controls by target or id hold no state here: they
 * funnel through Each, which applies one operation to the tweens that match.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace engine {
namespace {

using Sys = TweenSystem;
using Kind = Sys::Kind;
using Channel = Sys::Channel;

// A new record of `kind` on `target`; kNone (with an error) without a runtime.
std::uint32_t New(Sys*& s, Kind kind, Object* target, float duration, const char* what) {
    // Written even on failure, so callers test the returned index before they touch s.
    s = Sys::Current();
    if (!s) {
        Log::Error("tween: {} started without a runtime; nothing will play", what);
        return Sys::kNone;
    }
    return s->Create(kind, target, duration);
}

// Base of all the transform kinds. `mask` holds one bit per axis (1 is x, 2 is y, 4 is z), and 0
// is passed when the end value is not limited to one axis. `what` only names the call in log
// lines.
Tween StartTransform(Transform* t, Kind kind, Channel channel, std::uint8_t mask, const Vec4& end,
                     float duration, const char* what) {
    // Tested before New, so a null transform leaves no record behind.
    if (!t) {
        Log::Error("tween: {} on a null transform; nothing will play", what);
        return {};
    }
    Sys* s = nullptr;
    const std::uint32_t i = New(s, kind, t, duration, what);
    // New has already logged the reason; s may be null here, so nothing below may run.
    if (i == Sys::kNone) return {};
    s->HotAt(i).channel = channel;
    Sys::Cold& c = s->ColdAt(i);
    c.axisMask = mask;
    c.b = end;
    return s->MakeTween(i);
}

// Same component order as Pack and Unpack in Tweens.h: w goes last, although the Quat constructor
// used there takes it first.
Vec4 QuatVec(const Quat& q) {
    return Vec4(q.x, q.y, q.z, q.w);
}

// The mode decides how the angles are stored, and with that whether whole turns survive. The
// switch has no default: a value outside the four modes falls through to the empty handle at the
// end.
Tween StartRotate(Transform* t, Channel channel, const Vec3& euler, float duration, RotateMode mode) {
    switch (mode) {
        // The angles become a quaternion at once, so whole turns are lost: an end of (0, 360, 0)
        // is the same orientation as (0, 0, 0).
        case RotateMode::Fast:
            return StartTransform(t, Kind::RotFast, channel, 0, QuatVec(math::Euler(euler)), duration,
                                  "Rotate");
        // Keeps the raw degrees as the end value, so 360 or 720 stays distinct from 0 and the
        // tween can make full turns.
        case RotateMode::FastBeyond360:
            return StartTransform(t, Kind::RotEuler, channel, 0, Vec4(euler, 0.f), duration, "Rotate");
        case RotateMode::WorldAxisAdd:
        // Both additive modes share one kind and differ only in the kWorldAdd option, which is set
        // for WorldAxisAdd alone.
        case RotateMode::LocalAxisAdd: {
            Tween tw = StartTransform(t, Kind::RotAdd, channel, 0, Vec4(euler, 0.f), duration, "Rotate");
            Sys* s = Sys::Owner(tw);
            std::uint32_t i = 0;
            // StartTransform returns a handle, not an index, so the record is looked up again. The
            // test also covers an empty handle from a failed start, for which there is no record
            // to write to.
            if (s && s->Resolve(tw, &i) && mode == RotateMode::WorldAxisAdd)
                s->ColdAt(i).options |= Sys::kWorldAdd;
            return tw;
        }
    }
    return {};
}

// Starts as a plain end value on the channel, then stores the hop height and count in the record.
Tween StartJump(Transform* t, Channel channel, const Vec3& end, float power, int jumps, float duration) {
    Tween tw = StartTransform(t, Kind::Jump, channel, 0, Vec4(end, 0.f), duration, "Jump");
    Sys* s = Sys::Owner(tw);
    std::uint32_t i = 0;
    if (s && s->Resolve(tw, &i)) {
        if (jumps < 1) Log::Warn("tween: Jump with {} jumps; making one", jumps);
        // At least one hop is stored: 0 or -2 becomes 1, while 3 stays 3.
        s->ColdAt(i).u.jump = {power, std::max(jumps, 1)};
    }
    return tw;
}

// The punch vector is stored where other kinds keep their end value; the swing settings go into
// u.wave.
Tween StartPunch(Transform* t, Channel channel, const Vec3& punch, float duration, int vibrato,
                 float elasticity) {
    Tween tw = StartTransform(t, Kind::Punch, channel, 0, Vec4(punch, 0.f), duration, "Punch");
    Sys* s = Sys::Owner(tw);
    std::uint32_t i = 0;
    // Elasticity is held within 0 to 1 (1.5 becomes 1) and vibrato to at least one swing. The
    // second slot belongs to the shake's randomness and stays 0 here.
    if (s && s->Resolve(tw, &i))
        s->ColdAt(i).u.wave = {std::clamp(elasticity, 0.f, 1.f), 0.f, std::max(vibrato, 1), 0u};
    return tw;
}

// Uses the same u.wave layout as StartPunch, but leaves the elasticity slot at 0 and fills the
// randomness slot.
Tween StartShake(Transform* t, Channel channel, const Vec3& strength, float duration, int vibrato,
                 float randomness, bool fadeOut) {
    Tween tw = StartTransform(t, Kind::Shake, channel, 0, Vec4(strength, 0.f), duration, "Shake");
    Sys* s = Sys::Owner(tw);
    std::uint32_t i = 0;
    if (s && s->Resolve(tw, &i)) {
        // Randomness is an angle in degrees, so it is held within 0 to 180: 200 becomes 180. A
        // vibrato of 0 becomes 1.
        s->ColdAt(i).u.wave = {0.f, std::clamp(randomness, 0.f, 180.f), std::max(vibrato, 1), 0u};
        if (fadeOut) s->ColdAt(i).options |= Sys::kFadeOut;
    }
    return tw;
}

// The end value is left at zero because the goal lies in the copied points. An empty span still
// gives a live tween, after a warning.
Tween StartPath(Transform* t, Channel channel, std::span<const Vec3> points, float duration, PathType type,
                int resolution) {
    Tween tw = StartTransform(t, Kind::Path, channel, 0, Vec4(0.f), duration, "Path");
    Sys* s = Sys::Owner(tw);
    std::uint32_t i = 0;
    if (s && s->Resolve(tw, &i)) {
        if (points.empty()) Log::Warn("tween: Path without points; the object stays where it is");
        Sys::Cold& c = s->ColdAt(i);
        // Comes before the reserve calls below, so that they act on the buffers the record will
        // keep.
        s->TakePathBuffers(c);
        // One spare slot for the start point put in front when it starts.
        c.points.reserve(points.size() + 1);
        // Copies into the room reserved above: 3 points sit in space for 4, so putting the start
        // in front later needs no reallocation. The caller's span need not outlive this call.
        c.points.assign(points.begin(), points.end());
        c.resolution = resolution;
        // The samples are measured when it starts, maybe after a long delay:
        // their room is taken now, with the tween.
        c.lengths.reserve(points.size() * static_cast<std::size_t>(std::clamp(resolution, 1, 100)) + 1);
        // Only Linear is flagged; a path without the flag is a curve.
        if (type == PathType::Linear) s->ColdAt(i).options |= Sys::kLinearPath;
    }
    return tw;
}

}  // namespace

// ---------------------------------------------------------------- generic

Tween Tweens::StartValue(Object* target, TweenGetter&& getter, TweenSetter&& setter, const Vec4& end,
                         bool isQuat, float duration) {
    // Used for vectors, rotations and floats whose setter is too large for the compact form. A
    // Quat and a Vec4 both arrive as a Vec4, so isQuat is the only thing that tells them apart and
    // selects the kind that slerps.
    Sys* s = nullptr;
    const std::uint32_t i = New(s, isQuat ? Kind::QuatValue : Kind::Value, target, duration, "To");
    if (i == Sys::kNone) return {};
    Sys::Cold& c = s->ColdAt(i);
    c.b = end;
    c.u.setter = std::move(setter);
    c.getter = std::move(getter);
    return s->MakeTween(i);
}

// Float path for a small setter whose getter captures something else. The end value and setter
// live in the hot record; the getter, which supplies the start value, goes to the cold one.
Tween Tweens::StartFloatValue(Object* target, TweenGetter&& getter, FloatSetter&& setter, float end,
                              float duration) {
    Sys* s = nullptr;
    const std::uint32_t i = New(s, Kind::Float, target, duration, "To");
    if (i == Sys::kNone) return {};
    Sys::Hot& h = s->HotAt(i);
    h.body.b = end;
    h.body.setter = std::move(setter);
    s->ColdAt(i).getter = std::move(getter);
    return s->MakeTween(i);
}

// Taken when getter and setter capture identical bytes, for example the same image pointer. No
// getter object is stored: the plain function rebuilds the getter from the setter's captured
// bytes.
Tween Tweens::StartFloatShared(Object* target, float (*getter)(const unsigned char*), FloatSetter&& setter,
                               float end, float duration) {
    Sys* s = nullptr;
    const std::uint32_t i = New(s, Kind::Float, target, duration, "To");
    if (i == Sys::kNone) return {};
    Sys::Hot& h = s->HotAt(i);
    h.body.b = end;
    h.body.setter = std::move(setter);
    // Depends on the setter stored just above: its capture is what this function reads, so the two
    // must stay a matching pair.
    h.sharedGetter = getter;
    return s->MakeTween(i);
}

Tween Tweens::StartAlpha(Object* target, TweenGetter&& getter, TweenSetter&& setter, float endAlpha,
                         float duration) {
    Sys* s = nullptr;
    const std::uint32_t i = New(s, Kind::Alpha, target, duration, "ToAlpha");
    if (i == Sys::kNone) return {};
    Sys::Cold& c = s->ColdAt(i);
    // Only x is used, as the end alpha. The getter still returns the whole colour, which the
    // setter needs to pass red, green and blue on.
    c.b = Vec4(endAlpha, 0.f, 0.f, 0.f);
    c.u.setter = std::move(setter);
    c.getter = std::move(getter);
    return s->MakeTween(i);
}

// Fallback for Float when onValue captures more than 8 bytes or is not trivially copyable; the
// number then travels in x of a Vec4.
Tween Tweens::StartFloat(Object* target, float from, float to, float duration, TweenSetter&& setter) {
    Sys* s = nullptr;
    const std::uint32_t i = New(s, Kind::Value, target, duration, "Float");
    if (i == Sys::kNone) return {};
    Sys::Cold& c = s->ColdAt(i);
    c.a = Vec4(from, 0.f, 0.f, 0.f);
    c.b = Vec4(to, 0.f, 0.f, 0.f);
    // Marks the start value as given. No getter is stored, so without this flag there would be
    // nothing to read the start from.
    s->HotAt(i).flags |= Sys::kFromSet;
    c.u.setter = std::move(setter);
    return s->MakeTween(i);
}

// Compact form of StartFloat: both ends and the setter fit in the hot record, and the cold one is
// not touched.
Tween Tweens::StartFloatFast(Object* target, float from, float to, float duration, FloatSetter&& setter) {
    Sys* s = nullptr;
    const std::uint32_t i = New(s, Kind::Float, target, duration, "Float");
    if (i == Sys::kNone) return {};
    Sys::Hot& h = s->HotAt(i);
    h.body.a = from;
    h.body.b = to;
    h.flags |= Sys::kFromSet;
    h.body.setter = std::move(setter);
    return s->MakeTween(i);
}

Tween Tweens::StartDelayedCall(Object* target, float delay, TweenCallback&& fn) {
    Sys* s = nullptr;
    // Zero duration: the whole wait comes from the delay set below. A delay of 2 gives an empty
    // tween that starts, and calls fn, after 2 seconds.
    const std::uint32_t i = New(s, Kind::Callback, target, 0.f, "DelayedCall");
    if (i == Sys::kNone) return {};
    s->SetCallback(i, TweenEvent::Action, std::move(fn));
    Tween t = s->MakeTween(i);
    t.SetDelay(delay);
    return t;
}

// ---------------------------------------------------------------- transform kinds

Tween Tweens::Move(Transform* t, const Vec3& end, float d) {
    return StartTransform(t, Kind::Vector, Channel::Position, 0, Vec4(end, 0.f), d, "Move");
}
// The end value sits in the component that matches the mask bit. Moving x to 5 passes mask 1 with
// (5, 0, 0, 0); moving y to 5 passes mask 2 with (0, 5, 0, 0). The local and scale versions follow
// the same pairing.
Tween Tweens::MoveX(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::Position, 1, Vec4(end, 0.f, 0.f, 0.f), d, "MoveX");
}
Tween Tweens::MoveY(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::Position, 2, Vec4(0.f, end, 0.f, 0.f), d, "MoveY");
}
Tween Tweens::MoveZ(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::Position, 4, Vec4(0.f, 0.f, end, 0.f), d, "MoveZ");
}
Tween Tweens::MoveLocal(Transform* t, const Vec3& end, float d) {
    return StartTransform(t, Kind::Vector, Channel::LocalPosition, 0, Vec4(end, 0.f), d, "MoveLocal");
}
Tween Tweens::MoveLocalX(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::LocalPosition, 1, Vec4(end, 0.f, 0.f, 0.f), d,
                          "MoveLocalX");
}
Tween Tweens::MoveLocalY(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::LocalPosition, 2, Vec4(0.f, end, 0.f, 0.f), d,
                          "MoveLocalY");
}
Tween Tweens::MoveLocalZ(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::LocalPosition, 4, Vec4(0.f, 0.f, end, 0.f), d,
                          "MoveLocalZ");
}
Tween Tweens::Scale(Transform* t, const Vec3& end, float d) {
    return StartTransform(t, Kind::Vector, Channel::LocalScale, 0, Vec4(end, 0.f), d, "Scale");
}
// Spreads the number over all three axes: 2 becomes (2, 2, 2), with mask 0 as in the vector
// overload.
Tween Tweens::Scale(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::LocalScale, 0, Vec4(Vec3(end), 0.f), d, "Scale");
}
Tween Tweens::ScaleX(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::LocalScale, 1, Vec4(end, 0.f, 0.f, 0.f), d, "ScaleX");
}
Tween Tweens::ScaleY(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::LocalScale, 2, Vec4(0.f, end, 0.f, 0.f), d, "ScaleY");
}
Tween Tweens::ScaleZ(Transform* t, float end, float d) {
    return StartTransform(t, Kind::Vector, Channel::LocalScale, 4, Vec4(0.f, 0.f, end, 0.f), d, "ScaleZ");
}
Tween Tweens::Rotate(Transform* t, const Vec3& endEuler, float d, RotateMode mode) {
    return StartRotate(t, Channel::Rotation, endEuler, d, mode);
}
// Same kind as RotateMode::Fast, with the quaternion supplied directly instead of built from
// angles.
Tween Tweens::Rotate(Transform* t, const Quat& end, float d) {
    return StartTransform(t, Kind::RotFast, Channel::Rotation, 0, QuatVec(end), d, "Rotate");
}
Tween Tweens::RotateLocal(Transform* t, const Vec3& endEuler, float d, RotateMode mode) {
    return StartRotate(t, Channel::LocalRotation, endEuler, d, mode);
}
Tween Tweens::RotateLocal(Transform* t, const Quat& end, float d) {
    return StartTransform(t, Kind::RotFast, Channel::LocalRotation, 0, QuatVec(end), d, "RotateLocal");
}
// The end value is a placeholder. The point and up vector are stored instead, so the final
// rotation can be worked out from where the object is when the tween starts, not when this is
// called.
Tween Tweens::LookAt(Transform* t, const Vec3& worldPoint, float d, const Vec3& up) {
    Tween tw = StartTransform(t, Kind::LookAt, Channel::Rotation, 0, Vec4(0.f), d, "LookAt");
    Sys* s = Sys::Owner(tw);
    std::uint32_t i = 0;
    if (s && s->Resolve(tw, &i)) {
        Sys::Cold& c = s->ColdAt(i);
        c.lookPoint = worldPoint;
        c.lookUp = up;
    }
    return tw;
}
Tween Tweens::Jump(Transform* t, const Vec3& end, float power, int jumps, float d) {
    return StartJump(t, Channel::Position, end, power, jumps, d);
}
Tween Tweens::JumpLocal(Transform* t, const Vec3& end, float power, int jumps, float d) {
    return StartJump(t, Channel::LocalPosition, end, power, jumps, d);
}
// Punches and shakes use the local channels, so a moving parent still carries the object along
// while they play.
Tween Tweens::PunchPosition(Transform* t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return StartPunch(t, Channel::LocalPosition, punch, d, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform* t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return StartPunch(t, Channel::LocalScale, punch, d, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform* t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return StartPunch(t, Channel::LocalRotation, punch, d, vibrato, elasticity);
}
// A single strength applies equally to each axis: 2 becomes (2, 2, 2). Use the vector overload to
// keep an axis still.
Tween Tweens::ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return StartShake(t, Channel::LocalPosition, Vec3(strength), d, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakePosition(Transform* t, float d, const Vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    return StartShake(t, Channel::LocalPosition, strength, d, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return StartShake(t, Channel::LocalRotation, Vec3(strength), d, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform* t, float d, const Vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    return StartShake(t, Channel::LocalRotation, strength, d, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return StartShake(t, Channel::LocalScale, Vec3(strength), d, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform* t, float d, const Vec3& strength, int vibrato, float randomness,
                         bool fadeOut) {
    return StartShake(t, Channel::LocalScale, strength, d, vibrato, randomness, fadeOut);
}
Tween Tweens::Path(Transform* t, std::span<const Vec3> points, float d, PathType type, int resolution) {
    return StartPath(t, Channel::Position, points, d, type, resolution);
}
Tween Tweens::PathLocal(Transform* t, std::span<const Vec3> points, float d, PathType type, int resolution) {
    return StartPath(t, Channel::LocalPosition, points, d, type, resolution);
}

// ---------------------------------------------------------------- sequences

Sequence Tweens::NewSequence(Object* target) {
    Sys* s = nullptr;
    const std::uint32_t i = New(s, Kind::Sequence, target, 0.f, "NewSequence");
    if (i == Sys::kNone) return {};
    return s->MakeSequence(i);
}

// ---------------------------------------------------------------- control

namespace {
// A null filter means "do not filter by this". With all three null the operation reaches every
// top-level tween, so callers must reject a null target before they get here. Returns 0 when there
// is no system.
int Each(Sys::Op op, const Object* target, const int* id, const std::string_view* sid) {
    Sys* s = Sys::Find();
    return s ? s->ForEachTop(op, target, id, sid) : 0;
}
}  // namespace

int Tweens::Kill(Object* target, bool complete) {
    // The guard is essential: passing a null target on would leave no filter at all and kill
    // everything, as KillAll does.
    return target ? Each(complete ? Sys::Op::KillComplete : Sys::Op::Kill, target, nullptr, nullptr) : 0;
}
int Tweens::Kill(int id, bool complete) {
    // The id goes by address, so 0 is an ordinary id and not the absence of a filter.
    return Each(complete ? Sys::Op::KillComplete : Sys::Op::Kill, nullptr, &id, nullptr);
}
int Tweens::Kill(std::string_view id, bool complete) {
    // An empty id counts as no match and returns 0 without a search.
    return id.empty() ? 0 : Each(complete ? Sys::Op::KillComplete : Sys::Op::Kill, nullptr, nullptr, &id);
}
int Tweens::KillAll(bool complete) {
    // The one kill that passes no filter on purpose.
    return Each(complete ? Sys::Op::KillComplete : Sys::Op::Kill, nullptr, nullptr, nullptr);
}
namespace {
// Depth first: the object, its components, then each child's subtree. The object itself is
// included because a tween may target any Object.
void CollectTree(GameObject* go, std::vector<const Object*>& out) {
    out.push_back(go);
    for (const auto& c : go->components()) out.push_back(c.get());
    for (Transform* child : go->transform()->children()) CollectTree(child->gameObject(), out);
}
}  // namespace

int Tweens::KillTree(GameObject* root, bool complete) {
    Sys* s = Sys::Find();
    if (!root || !s) return 0;
    // Reused between calls: killing a pooled icon's tweens allocates nothing once warm.
    static std::vector<const Object*> targets;
    // Drops the previous call's pointers but keeps the capacity, which is what makes the reuse
    // free of allocation. The list is shared static state, so this must stay on the main thread.
    targets.clear();
    CollectTree(root, targets);
    return s->KillTargetsIn(targets, complete);
}

// The overloads from here to Restart repeat the guards of Kill: null target and empty string
// return 0, while every int id is searched.
int Tweens::Complete(Object* target) {
    return target ? Each(Sys::Op::Complete, target, nullptr, nullptr) : 0;
}
int Tweens::Complete(int id) {
    return Each(Sys::Op::Complete, nullptr, &id, nullptr);
}
int Tweens::Complete(std::string_view id) {
    return id.empty() ? 0 : Each(Sys::Op::Complete, nullptr, nullptr, &id);
}
int Tweens::Pause(Object* target) {
    return target ? Each(Sys::Op::Pause, target, nullptr, nullptr) : 0;
}
int Tweens::Pause(int id) {
    return Each(Sys::Op::Pause, nullptr, &id, nullptr);
}
int Tweens::Pause(std::string_view id) {
    return id.empty() ? 0 : Each(Sys::Op::Pause, nullptr, nullptr, &id);
}
int Tweens::Play(Object* target) {
    return target ? Each(Sys::Op::Play, target, nullptr, nullptr) : 0;
}
int Tweens::Play(int id) {
    return Each(Sys::Op::Play, nullptr, &id, nullptr);
}
int Tweens::Play(std::string_view id) {
    return id.empty() ? 0 : Each(Sys::Op::Play, nullptr, nullptr, &id);
}
int Tweens::Restart(Object* target) {
    return target ? Each(Sys::Op::Restart, target, nullptr, nullptr) : 0;
}
int Tweens::Restart(int id) {
    return Each(Sys::Op::Restart, nullptr, &id, nullptr);
}
int Tweens::Restart(std::string_view id) {
    return id.empty() ? 0 : Each(Sys::Op::Restart, nullptr, nullptr, &id);
}
// Counts the matches and compares with zero. A null target must give false here; passed on, it
// would count every top-level tween.
bool Tweens::IsTweening(Object* target) {
    return target && Each(Sys::Op::Count, target, nullptr, nullptr) > 0;
}
bool Tweens::IsTweening(int id) {
    return Each(Sys::Op::Count, nullptr, &id, nullptr) > 0;
}
bool Tweens::IsTweening(std::string_view id) {
    return !id.empty() && Each(Sys::Op::Count, nullptr, nullptr, &id) > 0;
}
int Tweens::ActiveCount() {
    return Each(Sys::Op::Count, nullptr, nullptr, nullptr);
}
void Tweens::Reserve(int tweens) {
    // Without a current runtime this does nothing.
    if (Sys* s = Sys::Current()) s->Reserve(tweens);
}
void Tweens::SetCapacity(int tweens) {
    // Stored even when no runtime exists, so systems created later can use it. Negative values
    // become 0.
    Sys::defaultCapacity = std::max(0, tweens);
    Reserve(tweens);
}

}  // namespace engine
