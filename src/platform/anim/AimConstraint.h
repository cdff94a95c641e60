#pragma once
// Turns a bone so that it aims at a target: either its local aim axis, or the
// line from the bone to `aimSource` (a muzzle down the arm), is brought onto
// the target, at most `maxAngle` degrees away from the animated pose.
#include "platform/anim/RigConstraint.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace engine {

class AimConstraint final : public RigConstraint {
public:
    Ref<Transform> bone;
    Ref<Transform> target;
    Ref<Transform> aimSource;
    Vec3 aimAxis = math::Forward;
    float maxAngle = 180.f;

    void Solve(float rigWeight) override;
    void DrivenBones(std::vector<Transform*>& out) const override;
};

}  // namespace engine
