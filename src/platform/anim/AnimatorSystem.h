#pragma once
// Evaluates every enabled Animator once per frame, after Update, routines and
// tweens and before LateUpdate's camera brains. Added by the first Animator.
#include <cstddef>
#include <vector>

#include "platform/scene/System.h"

namespace engine {

class Animator;

class AnimatorSystem final : public System {
public:
    static constexpr int kOrder = 150;
    int Order() const override { return kOrder; }
    void OnUpdate(float dt, float unscaledDt) override;

    void Register(Animator& a);
    void Unregister(Animator& a);
    size_t Count() const { return count_; }

private:
    void Compact();

    std::vector<Animator*> animators_;
    size_t count_ = 0;
    bool iterating_ = false;
    bool holes_ = false;
};

}  // namespace engine
