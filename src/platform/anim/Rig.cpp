/*
 * Gathers the constraints of a subtree on first use and keeps that list, then solves those active
 * and enabled, in list order, with the clamped weight.
 */
#include "platform/anim/Rig.h"

#include <algorithm>

#include "platform/anim/RigConstraint.h"
#include "platform/scene/GameObject.h"

namespace engine {

void Rig::Collect() {
    constraints_.clear();
    std::vector<RigConstraint*> found;
    gameObject()->GetComponentsInChildren<RigConstraint>(found, true);
    for (RigConstraint* c : found) constraints_.emplace_back(c);
    collected_ = true;
}

void Rig::DrivenBones(std::vector<Transform*>& out) {
    if (!collected_) Collect();
    // Unlike Solve, this checks neither weight nor enabled state, so a disabled constraint's bones
    // are listed too.
    for (auto& c : constraints_)
        if (RigConstraint* rc = c.Get()) rc->DrivenBones(out);
}

void Rig::Solve() {
    if (!collected_) Collect();
    const float w = std::clamp(weight, 0.f, 1.f);
    if (w <= 0.f) return;
    for (auto& c : constraints_)
        if (RigConstraint* rc = c.Get(); rc && rc->IsActiveAndEnabled()) rc->Solve(w);
}

void Rig::OnRecycled(GameObject& root) {
    for (auto& c : constraints_) RenewWithin(c, root);
}

}  // namespace engine
