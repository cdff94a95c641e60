#pragma once
// A timeline of tweens, callbacks and intervals that plays as one tween (with
// its own delay, loops, ease, update mode and callbacks). Build it before it
// first updates; changes to a started sequence are refused with a warning.
//
// Placement: Append puts a tween at the current end; Join at the start time
// of the item added last; Insert at an absolute time; Prepend at 0, pushing
// everything else later. A nested tween's delay and finite loops count in its
// length (a nested tween cannot loop forever: it plays once, with a warning).
// Nested tweens read their start values when the playhead first reaches them.
//
// Callbacks placed at a time run once each time the playhead crosses that
// time (again in every loop, also when a back-and-forth loop plays back).
//
// Example (a jump with a shrink starting 0.4 s in; the whole thing ends at 0.6 s):
//   Sequence s = Tweens::NewSequence(this);
//   s.Append(Tweens::Jump(t, dest, 1.5f, 1, 0.5f)).Insert(0.4f, Tweens::Scale(t, 0.f, 0.2f));
//   s.SetUpdate(UpdateMode::Fixed).OnComplete([this] { Arrived(); });
#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;

    Sequence Append(const TweenBase& t) const;
    Sequence Join(const TweenBase& t) const;
    Sequence Insert(float atSeconds, const TweenBase& t) const;
    Sequence Prepend(const TweenBase& t) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;

    template <typename F>
    Sequence AppendCallback(F&& f) const {
        return (AddCallbackImpl(Place::Append, 0.f, TweenCallback(std::forward<F>(f))), *this);
    }
    template <typename F>
    Sequence InsertCallback(float atSeconds, F&& f) const {
        return (AddCallbackImpl(Place::Insert, atSeconds, TweenCallback(std::forward<F>(f))), *this);
    }
    template <typename F>
    Sequence PrependCallback(F&& f) const {
        return (AddCallbackImpl(Place::Prepend, 0.f, TweenCallback(std::forward<F>(f))), *this);
    }

private:
    friend class TweenSystem;
    friend class Tweens;
    enum class Place : std::uint8_t { Append, Join, Insert, Prepend };
    Sequence(std::uint32_t index, std::uint32_t generation, std::uint32_t owner)
        : TweenOptions<Sequence>(index, generation, owner) {}
    void AddCallbackImpl(Place place, float at, TweenCallback&& fn) const;
};

}  // namespace engine
