#pragma once
// Bends a root-mid-tip chain (upper arm, forearm, hand) so the tip reaches the
// target, keeping the bend on the side of `hint` when one is given. With
// `targetRotationWeight` the tip also takes the target's rotation (a hand
// closing on a grip). Out-of-reach targets stretch the chain straight at them.
#include "platform/anim/RigConstraint.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace engine {

class TwoBoneIKConstraint final : public RigConstraint {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    Ref<Transform> root;
    Ref<Transform> mid;
    Ref<Transform> tip;
    Ref<Transform> target;
    Ref<Transform> hint;
    float targetRotationWeight = 1.f;

    void Solve(float rigWeight) override;
    void DrivenBones(std::vector<Transform*>& out) const override;
};

}  // namespace engine
