#pragma once
// A group of constraints blended in and out by one weight (an aim pose, a
// second hand on a weapon). The Animator above it solves its rigs after
// writing the pose; the constraints are the RigConstraint components on this
// object and below it, solved in hierarchy order.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {

class RigConstraint;
class Transform;

class Rig final : public Component {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    // 0 leaves the animated pose alone, 1 applies the constraints fully.
    float weight = 1.f;

    void Solve();
    void DrivenBones(std::vector<Transform*>& out);
    // Finds the constraints again (after adding some at run time).
    void Collect();

private:
    std::vector<Ref<RigConstraint>> constraints_;
    bool collected_ = false;
};

}  // namespace engine
