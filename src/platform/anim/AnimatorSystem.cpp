#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"

namespace engine {

void AnimatorSystem::Register(Animator& a) {
    if (a.systemSlot_ >= 0) return;
    a.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
    ++count_;
}

void AnimatorSystem::Unregister(Animator& a) {
    if (a.systemSlot_ < 0) return;
    animators_[static_cast<size_t>(a.systemSlot_)] = nullptr;
    a.systemSlot_ = -1;
    --count_;
    holes_ = true;
    Compact();
}

void AnimatorSystem::OnUpdate(float dt, float unscaledDt) {
    // Animators enabled by an event handler start next frame; ones disabled
    // by it leave a hole that is closed after the walk.
    iterating_ = true;
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i])
            a->Evaluate(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    iterating_ = false;
    Compact();
}

void AnimatorSystem::Compact() {
    if (iterating_ || !holes_) return;
    size_t w = 0;
    for (Animator* a : animators_)
        if (a) {
            a->systemSlot_ = static_cast<int>(w);
            animators_[w++] = a;
        }
    animators_.resize(w);
    holes_ = false;
}

}  // namespace engine
