#pragma once
// Handles to tweens and sequences, and the options they take. Start tweens
// with the functions of Tweens (Tweens.h); the contract is written there.
//
// A handle is a small value (copy it freely, store it in a field). It is
// generation-checked: once its tween is killed, completed with auto-kill or
// recycled, every query reads false/0 and every call does nothing, so an old
// handle never reaches the tween that reuses the slot.
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/math/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"

namespace engine {

class Object;

// Restart: each loop starts over; Yoyo: back and forth; Incremental: each
// loop continues from the previous end by the same change.
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// Scaled: frame time times Time::timeScale (the default). Unscaled: real frame
// time, runs at time scale 0. Fixed: advances only in fixed (physics) steps,
// by the fixed step; use it for anything that moves a physics body.
enum class UpdateMode : std::uint8_t { Scaled, Unscaled, Fixed };

// Fast: shortest way to the end rotation. FastBeyond360: interpolates the Euler
// angles, so (0,0,0) -> (0,720,0) turns twice. WorldAxisAdd / LocalAxisAdd:
// the end value is an Euler rotation added about world / local axes (always relative).
enum class RotateMode : std::uint8_t { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

enum class PathType : std::uint8_t { CatmullRom, Linear };

// Callbacks take no arguments; captures up to 48 bytes, stored inline.
using TweenCallback = InlineFunction<void(), 48>;

enum class TweenEvent : std::uint8_t { Start, Update, StepComplete, Complete, Kill, Action };

class TweenBase {
public:
    // ---- queries (false / 0 on an empty or dead handle)
    // Alive: not killed. A completed tween stays active only with SetAutoKill(false).
    bool IsActive() const;
    // Active, not paused and not complete (waiting out its delay counts as playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Part of a sequence: the sequence drives it, controls on it are ignored.
    bool IsNested() const;
    // Seconds of one loop, or of all loops (-1 when looping forever). Speed-based
    // tweens know their duration once started.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the end of the delay (within the current loop unless includeLoops).
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    // ---- controls (ignored on nested tweens: control their sequence)
    void Pause() const;
    void Play() const;
    void TogglePause() const;
    // Back to the start values and playing; waits the delay again unless includeDelay is false.
    void Restart(bool includeDelay = true) const;
    // Jumps to the end (the end of the current loop when looping forever) and completes.
    void Complete() const;
    // Stops it where it is (OnKill runs); with complete = true it first jumps to the end.
    void Kill(bool complete = false) const;

    bool operator==(const TweenBase& o) const = default;
    // Raw identity, for containers and logs.
    std::uint32_t Slot() const { return static_cast<std::uint32_t>(id_); }

protected:
    TweenBase() = default;
    TweenBase(std::uint32_t index, std::uint32_t generation, std::uint32_t owner)
        : id_(std::uint64_t{generation} << 32 | index), owner_(owner) {}

    void SetEaseImpl(Ease e, float a, float b) const;
    void SetDelayImpl(float seconds) const;
    void SetLoopsImpl(int loops, LoopType type) const;
    void SetIdImpl(int id) const;
    void SetIdImpl(std::string_view id) const;
    void SetUpdateImpl(UpdateMode mode) const;
    void SetTargetImpl(Object* target) const;
    void SetLinkImpl(Object* owner) const;
    void SetAutoKillImpl(bool autoKill) const;
    void SetRelativeImpl(bool relative) const;
    void SetSpeedBasedImpl(bool speedBased) const;
    void FromCurrentImpl() const;
    void FromImpl(const Vec4& value, int components) const;
    void FromImpl(const Quat& value) const;
    void SetCallbackImpl(TweenEvent which, TweenCallback&& fn) const;

    friend class TweenSystem;
    friend class Tweens;
    std::uint64_t id_ = 0;  // generation << 32 | slot, one word so a handle is built in registers
    // Serial of the tween system that made it; 0 = empty handle. A full word, so the
    // handle has no padding and is returned in registers.
    std::uint64_t owner_ = 0;
};

// Chainable options; each returns the handle so calls read as one sentence:
//   Tweens::Scale(t, 1.f, 0.25f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([this] { Done(); });
template <typename Self>
class TweenOptions : public TweenBase {
public:
    // Ease with optional parameters (see Ease.h; 0 keeps the default).
    Self SetEase(Ease e, float a = 0.f, float b = 0.f) const { return (SetEaseImpl(e, a, b), self()); }
    // Seconds to wait before starting; the start value is read after the delay.
    Self SetDelay(float seconds) const { return (SetDelayImpl(seconds), self()); }
    // loops: number of plays, -1 = forever (0 counts as 1).
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return (SetLoopsImpl(loops, type), self());
    }
    Self SetId(int id) const { return (SetIdImpl(id), self()); }
    Self SetId(std::string_view id) const { return (SetIdImpl(id), self()); }
    // Change before the tween first updates; later changes apply from the next update.
    Self SetUpdate(UpdateMode mode) const { return (SetUpdateImpl(mode), self()); }
    // The weak object the tween animates (kill-by-target key; dies quietly with it).
    Self SetTarget(Object* target) const { return (SetTargetImpl(target), self()); }
    // A second weak object the tween dies with (for example the component whose
    // callbacks it calls, when the target is some other object).
    Self SetLink(Object* owner) const { return (SetLinkImpl(owner), self()); }
    // On by default: a completed tween is killed and recycled. Off keeps it for Restart.
    Self SetAutoKill(bool autoKill) const { return (SetAutoKillImpl(autoKill), self()); }

    // Callbacks run on the main thread inside the tween update. They may kill
    // any tween (their own too) and start new ones.
    template <typename F>
    Self OnStart(F&& f) const {
        return (SetCallbackImpl(TweenEvent::Start, TweenCallback(std::forward<F>(f))), self());
    }
    template <typename F>
    Self OnUpdate(F&& f) const {
        return (SetCallbackImpl(TweenEvent::Update, TweenCallback(std::forward<F>(f))), self());
    }
    // At the end of each loop (also the last).
    template <typename F>
    Self OnStepComplete(F&& f) const {
        return (SetCallbackImpl(TweenEvent::StepComplete, TweenCallback(std::forward<F>(f))), self());
    }
    template <typename F>
    Self OnComplete(F&& f) const {
        return (SetCallbackImpl(TweenEvent::Complete, TweenCallback(std::forward<F>(f))), self());
    }
    // When killed by a call (not when it dies quietly with its target or link).
    // Runs after OnComplete when a completed tween is auto-killed.
    template <typename F>
    Self OnKill(F&& f) const {
        return (SetCallbackImpl(TweenEvent::Kill, TweenCallback(std::forward<F>(f))), self());
    }

protected:
    TweenOptions() = default;
    TweenOptions(const TweenBase& other) : TweenBase(other) {}
    TweenOptions(std::uint32_t index, std::uint32_t generation, std::uint32_t owner)
        : TweenBase(index, generation, owner) {}
    Self self() const { return static_cast<const Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;
    // Any handle (a Sequence too) converts to a Tween.
    Tween(const TweenBase& other) : TweenOptions<Tween>(other) {}  // NOLINT: implicit on purpose

    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true) const { return (SetRelativeImpl(relative), *this); }
    // The duration argument is a speed in units (degrees for rotations) per second.
    Tween SetSpeedBased(bool speedBased = true) const { return (SetSpeedBasedImpl(speedBased), *this); }
    // Plays from the given end value back to the current value (applied at once).
    Tween From() const { return (FromCurrentImpl(), *this); }
    // Starts from this value instead of the current one and applies it at once.
    // Rotations take Euler degrees (Vec3) or a Quat; uniform scale takes a float.
    Tween From(float v) const { return (FromImpl(Vec4(v, 0.f, 0.f, 0.f), 1), *this); }
    Tween From(const Vec2& v) const { return (FromImpl(Vec4(v, 0.f, 0.f), 2), *this); }
    Tween From(const Vec3& v) const { return (FromImpl(Vec4(v, 0.f), 3), *this); }
    Tween From(const Vec4& v) const { return (FromImpl(v, 4), *this); }
    Tween From(const Quat& q) const { return (FromImpl(q), *this); }

private:
    friend class TweenSystem;
    friend class Tweens;
    Tween(std::uint32_t index, std::uint32_t generation, std::uint32_t owner)
        : TweenOptions<Tween>(index, generation, owner) {}
};

}  // namespace engine
