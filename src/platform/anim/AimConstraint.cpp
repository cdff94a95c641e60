#include "platform/anim/AimConstraint.h"

#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace engine {
namespace {
constexpr int kMaxPasses = 8;
}

void AimConstraint::Solve(float rigWeight) {
    Transform* b = bone.Get();
    Transform* t = target.Get();
    const float w = std::clamp(weight, 0.f, 1.f) * std::clamp(rigWeight, 0.f, 1.f);
    if (!b || !t || w <= 0.f) return;
    Transform* src = aimSource.Get();
    const Quat original = b->rotation();
    // A source off the bone's pivot moves as the bone turns, so the turn is
    // repeated until it settles (each pass shrinks the error by about the
    // source's distance from the pivot over the target's distance).
    for (int pass = 0; pass < (src ? kMaxPasses : 1); ++pass) {
        const Vec3 from = src ? src->forward() : b->TransformDirection(aimAxis);
        const Vec3 to = t->position() - (src ? src->position() : b->position());
        if (glm::dot(from, from) < 1e-10f || glm::dot(to, to) < 1e-10f) return;
        const Quat delta = math::FromToRotation(glm::normalize(from), glm::normalize(to));
        b->SetRotation(delta * b->rotation());
        if (math::Angle(math::Identity, delta) < 0.05f) break;
    }
    const Quat solved = b->rotation();
    const float angle = math::Angle(original, solved);
    float share = w;
    if (angle > maxAngle && angle > 0.f) share *= std::max(maxAngle, 0.f) / angle;
    if (share < 1.f) b->SetRotation(math::Slerp(original, solved, share));
}

void AimConstraint::DrivenBones(std::vector<Transform*>& out) const {
    if (Transform* b = bone.Get()) out.push_back(b);
}

void AimConstraint::OnRecycled(GameObject& root) {
    RenewWithin(bone, root);
    RenewWithin(target, root);
    RenewWithin(aimSource, root);
}

}  // namespace engine
