#pragma once
// Tweens: start and control tweens and sequences of the current runtime.
//
// Contract
// - A tween animates from the value it reads when it starts (after its delay)
//   to the end value over `duration` seconds, with the ease Ease::OutQuad unless
//   it sets another (see Ease.h for the other defaults).
// - Targets are weak. Each tween has an optional target Object (any component
//   or object; a Transform for the transform kinds). While it is destroyed or
//   recycled by a pool (generation changed) the tween dies quietly: no more
//   writes and no callbacks at all, so a callback never touches a dead object.
//   SetLink adds a second object to die with. Getters and setters of the
//   generic tweens are called only while the target is alive.
// - Update modes (Tween.h): scaled frame time (default), unscaled frame time, or
//   the fixed step. The tween system runs at order 10: fixed-step tweens advance
//   in each fixed step after the FixedUpdate hooks, frame tweens after Update
//   and the routines. A tween started during a tween update (from a callback)
//   first advances at the next update, so the frame it starts in does not count.
// - Timing is to the frame: a tween of d seconds completes in the update in which
//   d seconds have passed for it (1 s = 60 frames at 60 fps, 50 fixed steps at 50 Hz).
// - Callbacks may kill any tween, their own included, and start new ones during
//   an update. Killed tweens are recycled once the update (or the outermost call)
//   returns; handles to them read as dead at once.
// - Kill, Complete, Pause and Play by target or id act on top-level tweens and
//   sequences (not on tweens nested in a sequence; the sequence owns those).
//   Give a sequence its owner as target (NewSequence(this)) so that it, and its
//   callbacks, die with the owner.
// - Objects are pooled: starting a tween or a sequence allocates nothing once the
//   pools are warm (Reserve warms them up front), and a frame allocates nothing.
//   Setters and getters may capture up to 24 bytes of trivially copyable values
//   (pointers, numbers); callbacks up to 48 bytes of anything movable. A float
//   tween whose setter captures one pointer (and whose getter captures the same
//   one) takes the fastest path, with no target it is updated entirely inline.
// - Main thread only. Starting acts on the current Runtime; without one it logs
//   an error and returns an empty handle (every call on it does nothing). A
//   handle keeps reaching its own runtime's tween whichever runtime is current,
//   and reads as dead once that runtime is gone. Controls by target or id
//   (Tweens::Kill...) act on the current runtime.
// - Nested tweens follow their sequence's update mode; speed-based and endless
//   tweens cannot be nested (they play once, by their value, with a warning).
// - Bad values (negative or NaN durations, delays and intervals, a path without
//   points, zero jumps, an endless loop of zero length) log one warning and play
//   as the nearest sound value.
//
// Usage
//   // Transform kinds:
//   Tweens::MoveLocalY(bag, 0.3f, 0.8f).SetLoops(-1, LoopType::Yoyo);
//   Tweens::RotateLocal(model, {0, 360, 0}, 1.f, RotateMode::FastBeyond360).SetRelative();
//   Tweens::ShakeRotation(rocket, 1.f, 90.f, 10, 90.f).SetLoops(-1);
//   Tweens::Kill(model->transform());
//
//   // A shorthand of another module, built on the generic API (the UI's image
//   // colour, here): the image is the target, so the tween dies with it and
//   // Tweens::Kill(image) stops it.
//   Tween FadeImage(Image* image, float alpha, float duration) {
//       return Tweens::ToAlpha(image, [image] { return image->color(); },
//                              [image](const Color& c) { image->SetColor(c); }, alpha, duration);
//   }
//   Tween FillImage(Image* image, float fill, float duration) {
//       return Tweens::To(image, [image] { return image->fillAmount(); },
//                         [image](float v) { image->SetFillAmount(v); }, fill, duration);
//   }
//
//   // A number counted down into a text, on unscaled time:
//   Tweens::Float(this, 120.f, 0.f, 0.75f, [this](float v) { ShowCount(int(v)); })
//       .SetUpdate(UpdateMode::Unscaled);
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/math/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {

class GameObject;
class Object;
class Transform;

// Type-erased accessors of the generic tweens: every value travels as a Vec4
// (float in x; Vec2 in xy; Vec3 in xyz; Quat as x, y, z, w).
using TweenSetter = InlineFunction<void(const Vec4&), 24, true>;
using TweenGetter = InlineFunction<Vec4(), 24, true>;
// Float setters capturing at most 8 bytes (one pointer) take the compact, fastest path.
using FloatSetter = InlineFunction<void(float), 8, true>;

namespace tween_detail {
template <typename T>
inline Vec4 Pack(const T& v) {
    if constexpr (std::is_same_v<T, float>)
        return Vec4(v, 0.f, 0.f, 0.f);
    else if constexpr (std::is_same_v<T, Vec2>)
        return Vec4(v, 0.f, 0.f);
    else if constexpr (std::is_same_v<T, Vec3>)
        return Vec4(v, 0.f);
    else if constexpr (std::is_same_v<T, Vec4>)
        return v;
    else
        return Vec4(v.x, v.y, v.z, v.w);
}
template <typename T>
inline T Unpack(const Vec4& v) {
    if constexpr (std::is_same_v<T, float>)
        return v.x;
    else if constexpr (std::is_same_v<T, Vec2>)
        return Vec2(v);
    else if constexpr (std::is_same_v<T, Vec3>)
        return Vec3(v);
    else if constexpr (std::is_same_v<T, Vec4>)
        return v;
    else
        return Quat(v.w, v.x, v.y, v.z);
}
}  // namespace tween_detail

class Tweens {
public:
    // ---- generic: any float, vector, colour or rotation through a getter and a setter
    // getter: () -> T, setter: (T) or (const T&); T is the type of `end`. Quat ends slerp.
    template <typename G, typename S>
    static Tween To(Object* target, G&& getter, S&& setter, float end, float duration) {
        return ToTyped<float>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    template <typename G, typename S>
    static Tween To(Object* target, G&& getter, S&& setter, const Vec2& end, float duration) {
        return ToTyped<Vec2>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    template <typename G, typename S>
    static Tween To(Object* target, G&& getter, S&& setter, const Vec3& end, float duration) {
        return ToTyped<Vec3>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    template <typename G, typename S>
    static Tween To(Object* target, G&& getter, S&& setter, const Vec4& end, float duration) {
        return ToTyped<Vec4>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    template <typename G, typename S>
    static Tween To(Object* target, G&& getter, S&& setter, const Quat& end, float duration) {
        return ToTyped<Quat>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    // Only the alpha of a colour; the setter gets the getter's current colour with the tweened alpha.
    template <typename G, typename S>
    static Tween ToAlpha(Object* target, G&& getter, S&& setter, float endAlpha, float duration) {
        using namespace tween_detail;
        TweenGetter g([getter](void) -> Vec4 { return Pack<Vec4>(getter()); });
        TweenSetter s([setter](const Vec4& v) { setter(Unpack<Vec4>(v)); });
        return StartAlpha(target, std::move(g), std::move(s), endAlpha, duration);
    }
    // A value from `from` to `to`, handed to onValue each update (nothing is read).
    template <typename S>
    static Tween Float(Object* target, float from, float to, float duration, S&& onValue) {
        using D = std::decay_t<S>;
        if constexpr (sizeof(D) <= 8 && std::is_trivially_copyable_v<D>) {
            return StartFloatFast(target, from, to, duration, FloatSetter(std::forward<S>(onValue)));
        } else {
            TweenSetter s([onValue](const Vec4& v) { onValue(v.x); });
            return StartFloat(target, from, to, duration, std::move(s));
        }
    }
    // Calls fn once after `delay` seconds (a tween with no value; it takes the usual options).
    template <typename F>
    static Tween DelayedCall(Object* target, float delay, F&& fn) {
        return StartDelayedCall(target, delay, TweenCallback(std::forward<F>(fn)));
    }

    // ---- transform kinds (the transform is the target)
    static Tween Move(Transform* t, const Vec3& end, float duration);
    static Tween MoveX(Transform* t, float end, float duration);
    static Tween MoveY(Transform* t, float end, float duration);
    static Tween MoveZ(Transform* t, float end, float duration);
    static Tween MoveLocal(Transform* t, const Vec3& end, float duration);
    static Tween MoveLocalX(Transform* t, float end, float duration);
    static Tween MoveLocalY(Transform* t, float end, float duration);
    static Tween MoveLocalZ(Transform* t, float end, float duration);
    // Local scale, as a vector or uniform.
    static Tween Scale(Transform* t, const Vec3& end, float duration);
    static Tween Scale(Transform* t, float end, float duration);
    static Tween ScaleX(Transform* t, float end, float duration);
    static Tween ScaleY(Transform* t, float end, float duration);
    static Tween ScaleZ(Transform* t, float end, float duration);
    // World / local rotation to Euler degrees (see RotateMode) or to a quaternion (shortest way).
    static Tween Rotate(Transform* t, const Vec3& endEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform* t, const Quat& end, float duration);
    static Tween RotateLocal(Transform* t, const Vec3& endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween RotateLocal(Transform* t, const Quat& end, float duration);
    // Turns the world rotation to look at a world point (the look rotation is taken at the start).
    static Tween LookAt(Transform* t, const Vec3& worldPoint, float duration, const Vec3& up = math::Up);
    // Moves to `end` while hopping `jumps` times `power` units up along world Y (local Y for JumpLocal).
    static Tween Jump(Transform* t, const Vec3& end, float power, int jumps, float duration);
    static Tween JumpLocal(Transform* t, const Vec3& end, float power, int jumps, float duration);
    // Punch: kicks the value by `punch` and springs back to the start. vibrato =
    // swings over the duration; elasticity 0..1 = how far each swing passes the start.
    static Tween PunchPosition(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.f);
    static Tween PunchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);
    // Punch of the local rotation, in Euler degrees.
    static Tween PunchRotation(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.f);
    // Shake: random offsets of up to `strength` (per axis for a vector), `vibrato`
    // per second, each new direction within `randomness` degrees of the reverse of
    // the last; fadeOut shrinks them towards the end. Always ends on the start
    // value. Position and scale are local; rotation strength is in degrees.
    static Tween ShakePosition(Transform* t, float duration, float strength = 1.f, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, float strength = 90.f, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, float strength = 1.f, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true);
    // Moves through the points in full 3D, starting from the current position, at
    // constant speed along the curve (measured with `resolution` samples per
    // segment). The points are copied. Relative: points are offsets from the start.
    static Tween Path(Transform* t, std::span<const Vec3> points, float duration,
                      PathType type = PathType::CatmullRom, int resolution = 10);
    static Tween PathLocal(Transform* t, std::span<const Vec3> points, float duration,
                           PathType type = PathType::CatmullRom, int resolution = 10);

    // ---- sequences
    // `target` (usually the owning component) is the weak object it dies with.
    static Sequence NewSequence(Object* target = nullptr);

    // ---- control of top-level tweens; each returns how many it touched
    static int Kill(Object* target, bool complete = false);
    static int Kill(int id, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    // Kills the tweens targeting the object, its transform or any of its
    // components, and the same for every descendant, in one pass over the tweens.
    static int KillTree(GameObject* root, bool complete = false);
    static int Complete(Object* target);
    static int Complete(int id);
    static int Complete(std::string_view id);
    static int Pause(Object* target);
    static int Pause(int id);
    static int Pause(std::string_view id);
    static int Play(Object* target);
    static int Play(int id);
    static int Play(std::string_view id);
    static int Restart(Object* target);
    static int Restart(int id);
    static int Restart(std::string_view id);
    // Any active top-level tween with that target / id (playing or not).
    static bool IsTweening(Object* target);
    static bool IsTweening(int id);
    static bool IsTweening(std::string_view id);
    // Active top-level tweens and sequences.
    static int ActiveCount();
    // Grows the pools to hold this many tweens (nested ones included) without allocating later.
    static void Reserve(int tweens);
    // Tweens every runtime's pools hold from the start (and the current one's now);
    // more still start, the pools growing with one log line the first time.
    static void SetCapacity(int tweens);

private:
    template <typename T, typename G, typename S>
    static Tween ToTyped(Object* target, G&& getter, S&& setter, const T& end, float duration) {
        using namespace tween_detail;
        static_assert(std::is_invocable_v<G&>, "getter takes no arguments");
        static_assert(std::is_invocable_v<S&, T>, "setter takes the value type of `end`");
        using Got = std::decay_t<std::invoke_result_t<G&>>;
        static_assert(std::is_convertible_v<Got, T>, "getter returns the value type of `end`");
        using D = std::decay_t<S>;
        using DG = std::decay_t<G>;
        if constexpr (std::is_same_v<T, float> && sizeof(D) <= 8 && std::is_trivially_copyable_v<D>) {
            FloatSetter s(std::forward<S>(setter));
            if constexpr (sizeof(DG) == sizeof(D) && std::is_trivially_copyable_v<DG>) {
                // Getter and setter of one object usually capture the same pointer: then
                // the getter runs on the setter's capture and the tween needs no more room.
                if (std::memcmp(static_cast<const void*>(&getter), s.Storage(), sizeof(DG)) == 0)
                    return StartFloatShared(target, &SharedGet<DG>, std::move(s), end, duration);
            }
            TweenGetter g([getter](void) -> Vec4 { return Pack<T>(static_cast<T>(getter())); });
            return StartFloatValue(target, std::move(g), std::move(s), end, duration);
        } else {
            TweenGetter g([getter](void) -> Vec4 { return Pack<T>(static_cast<T>(getter())); });
            TweenSetter s([setter](const Vec4& v) { setter(Unpack<T>(v)); });
            return StartValue(target, std::move(g), std::move(s), Pack<T>(end), std::is_same_v<T, Quat>,
                              duration);
        }
    }
    static Tween StartValue(Object* target, TweenGetter&& getter, TweenSetter&& setter, const Vec4& end,
                            bool isQuat, float duration);
    static Tween StartAlpha(Object* target, TweenGetter&& getter, TweenSetter&& setter, float endAlpha,
                            float duration);
    static Tween StartFloat(Object* target, float from, float to, float duration, TweenSetter&& setter);
    static Tween StartFloatValue(Object* target, TweenGetter&& getter, FloatSetter&& setter, float end,
                                 float duration);
    template <typename DG>
    static float SharedGet(const unsigned char* capture) {
        // DG is trivially copyable with exactly these bytes: copying them makes a DG.
        alignas(DG) unsigned char bytes[sizeof(DG)];
        std::memcpy(bytes, capture, sizeof(DG));
        return static_cast<float>((*std::launder(reinterpret_cast<DG*>(bytes)))());
    }
    static Tween StartFloatShared(Object* target, float (*getter)(const unsigned char*), FloatSetter&& setter,
                                  float end, float duration);
    static Tween StartFloatFast(Object* target, float from, float to, float duration, FloatSetter&& setter);
    static Tween StartDelayedCall(Object* target, float delay, TweenCallback&& fn);
};

}  // namespace engine
