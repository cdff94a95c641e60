/*
 * Builds a timeline by turning handles into slots of the TweenSystem that owns the sequence and
 * passing the placement on to it. Each call returns the same handle for chaining, and does nothing
 * when the sequence itself is dead. A callback is first made into a tween of its own, then placed
 * like any other child.
 */
#include "platform/tween/Sequence.h"

#include "platform/log/Log.h"
#include "platform/tween/TweenSystem.h"

namespace engine {
namespace {

// Adds `child` to the sequence `seq` at a place; both must be live handles of the same system.
void Add(const TweenBase& seq, const TweenBase& child, int place, double at) {
    TweenSystem* s = TweenSystem::Owner(seq);
    if (!s) return;
    std::uint32_t si = 0, ci = 0;
    if (!s->Resolve(seq, &si)) return;
    if (!s->Resolve(child, &ci)) {
        Log::Warn("tween: a dead or empty tween cannot join a sequence");
        return;
    }
    s->AddToSequence(si, ci, place, at);
}

}  // namespace

Sequence Sequence::Append(const TweenBase& t) const {
    // Place is private to Sequence, so it travels to the file-local helper as an int.
    Add(*this, t, static_cast<int>(Place::Append), 0.0);
    return *this;
}

Sequence Sequence::Join(const TweenBase& t) const {
    Add(*this, t, static_cast<int>(Place::Join), 0.0);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const TweenBase& t) const {
    Add(*this, t, static_cast<int>(Place::Insert), atSeconds);
    return *this;
}

Sequence Sequence::Prepend(const TweenBase& t) const {
    Add(*this, t, static_cast<int>(Place::Prepend), 0.0);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    TweenSystem* s = TweenSystem::Owner(*this);
    std::uint32_t si = 0;
    if (s && s->Resolve(*this, &si)) s->AddInterval(si, seconds, false);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    TweenSystem* s = TweenSystem::Owner(*this);
    std::uint32_t si = 0;
    if (s && s->Resolve(*this, &si)) s->AddInterval(si, seconds, true);
    return *this;
}

void Sequence::AddCallbackImpl(Place place, float at, TweenCallback&& fn) const {
    TweenSystem* s = TweenSystem::Owner(*this);
    std::uint32_t si = 0;
    if (!s || !s->Resolve(*this, &si)) return;
    // The callback becomes a child with no target and zero length, so it takes a position on the
    // timeline without making it longer by itself.
    const std::uint32_t ci = s->Create(TweenSystem::Kind::Callback, nullptr, 0.f);
    if (ci == TweenSystem::kNone) return;
    s->SetCallback(ci, TweenEvent::Action, std::move(fn));
    // If the sequence refuses the child, nothing else holds its handle, so it is killed here,
    // without completing, rather than left behind as a stray tween.
    if (!s->AddToSequence(si, ci, static_cast<int>(place), at)) s->Kill(ci, false);
}

}  // namespace engine
