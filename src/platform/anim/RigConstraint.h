#pragma once
// A constraint of a Rig, solved on top of the animated pose every frame.
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

class Transform;

class RigConstraint : public Component {
public:
    // 0..1, multiplied by the rig's weight.
    float weight = 1.f;

    virtual void Solve(float rigWeight) = 0;
    // Bones whose rotation the constraint writes; the animator puts them back
    // to their animated (or rest) rotation each frame before the rigs solve.
    virtual void DrivenBones(std::vector<Transform*>& out) const = 0;
};

}  // namespace engine
