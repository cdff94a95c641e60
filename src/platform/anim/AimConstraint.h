#pragma once
// Turns a bone so that something on it aims at a target: the bone's own
// `aimAxis`, or, with `aimSource` (a muzzle somewhere below the bone), that
// point's forward axis. The turn is at most `maxAngle` degrees away from the
// animated pose and is blended by the constraint's and the rig's weights.
#include "platform/anim/RigConstraint.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace engine {

class AimConstraint final : public RigConstraint {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    Ref<Transform> bone;
    Ref<Transform> target;
    Ref<Transform> aimSource;
    Vec3 aimAxis = math::Forward;
    float maxAngle = 180.f;

    void Solve(float rigWeight) override;
    void DrivenBones(std::vector<Transform*>& out) const override;
};

}  // namespace engine
