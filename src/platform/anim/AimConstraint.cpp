#include "platform/anim/AimConstraint.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace engine {

void AimConstraint::Solve(float rigWeight) {
    Transform* b = bone.Get();
    Transform* t = target.Get();
    const float w = std::clamp(weight, 0.f, 1.f) * std::clamp(rigWeight, 0.f, 1.f);
    if (!b || !t || w <= 0.f) return;
    const Vec3 origin = b->position();
    Vec3 from = aimSource ? aimSource->position() - origin : b->TransformDirection(aimAxis);
    Vec3 to = t->position() - origin;
    if (glm::dot(from, from) < 1e-10f || glm::dot(to, to) < 1e-10f) return;
    Quat delta = math::FromToRotation(glm::normalize(from), glm::normalize(to));
    const float angle = math::Angle(math::Identity, delta);
    float share = w;
    if (angle > maxAngle && angle > 0.f) share *= std::max(maxAngle, 0.f) / angle;
    delta = math::Slerp(math::Identity, delta, share);
    b->SetRotation(delta * b->rotation());
}

void AimConstraint::DrivenBones(std::vector<Transform*>& out) const {
    if (Transform* b = bone.Get()) out.push_back(b);
}

}  // namespace engine
