/*
 * Bends a root-mid-tip chain so that its tip reaches a target. Solve measures the current pose,
 * sets the two joint angles, swings the chain onto the target, turns it towards the hint and last
 * blends in the target's rotation. It starts from whatever pose the bones hold, so they must be
 * back in their animated pose before each call.
 */
#include "platform/anim/TwoBoneIKConstraint.h"

#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

float SafeAngle(const Vec3& a, const Vec3& b) {
    return std::acos(std::clamp(glm::dot(math::SafeNormalize(a), math::SafeNormalize(b)), -1.f, 1.f));
}

// Any unit vector at right angles to v.
Vec3 Perpendicular(const Vec3& v) {
    // The cross product vanishes when v is nearly vertical, hence the second axis.
    Vec3 p = glm::cross(v, math::Up);
    if (glm::dot(p, p) < 1e-8f) p = glm::cross(v, math::Right);
    return glm::normalize(p);
}

}  // namespace

void TwoBoneIKConstraint::Solve(float rigWeight) {
    Transform* a = root.Get();
    Transform* b = mid.Get();
    Transform* c = tip.Get();
    Transform* t = target.Get();
    const float w = std::clamp(weight, 0.f, 1.f) * std::clamp(rigWeight, 0.f, 1.f);
    if (!a || !b || !c || !t || w <= 0.f) return;

    const Vec3 pa = a->position(), pb = b->position(), pc = c->position();
    // The weight moves the goal, not the angles: at 0.5 the tip aims halfway between its animated
    // place and the target.
    const Vec3 pt = math::Lerp(pc, t->position(), w);
    const float lab = glm::length(pb - pa), lcb = glm::length(pb - pc);
    if (lab < kEps || lcb < kEps) return;
    // Keeps the triangle solvable: with two bones of length 1, a target 3 away is treated as
    // 1.9999 away, leaving the chain almost straight.
    const float lat = std::clamp(glm::length(pt - pa), kEps, lab + lcb - kEps);

    // Law of cosines: the joint angles that put the tip at distance lat, then
    // a swing of the whole chain onto the target (two-joint IK in closed form).
    const float acab0 = SafeAngle(pc - pa, pb - pa);
    const float babc0 = SafeAngle(pa - pb, pc - pb);
    const float acat0 = SafeAngle(pc - pa, pt - pa);
    // With both bones and lat at 1 this is acos(0.5), so 60 degrees at the root; babc1 is then 60
    // as well.
    const float acab1 =
        std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2.f * lab * lat), -1.f, 1.f));
    const float babc1 =
        std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2.f * lab * lcb), -1.f, 1.f));

    Vec3 axis0 = glm::cross(pc - pa, pb - pa);
    if (glm::dot(axis0, axis0) < 1e-10f) {
        // A straight chain has no bend plane of its own: take the hint's, else any.
        Transform* h = hint.Get();
        axis0 = h ? glm::cross(pc - pa, h->position() - pa) : Vec3(0.f);
        if (glm::dot(axis0, axis0) < 1e-10f) axis0 = Perpendicular(pc - pa);
    }
    axis0 = glm::normalize(axis0);
    Vec3 axis1 = glm::cross(pc - pa, pt - pa);
    // With the target already in line with the tip, axis1 is near zero and normalising it would
    // give NaN.
    const bool swing = glm::dot(axis1, axis1) > 1e-10f;

    const Quat agr = a->rotation(), bgr = b->rotation();
    // The deltas are multiplied on the right of the local rotations, so the world axes are first
    // brought into each bone's own frame.
    const Quat r0 = glm::angleAxis(acab1 - acab0, glm::normalize(glm::inverse(agr) * axis0));
    const Quat r1 = glm::angleAxis(babc1 - babc0, glm::normalize(glm::inverse(bgr) * axis0));
    Quat ra = r0;
    if (swing) ra = glm::angleAxis(acat0, glm::normalize(glm::inverse(agr) * glm::normalize(axis1))) * r0;
    a->SetLocalRotation(a->localRotation() * ra);
    b->SetLocalRotation(b->localRotation() * r1);

    // Turn the solved chain about the root-target line so the mid joint points at the hint.
    if (Transform* h = hint.Get()) {
        // Positions are read again because the joints have just moved. Turning about the line from
        // root to tip leaves the tip in place.
        const Vec3 axis = math::SafeNormalize(c->position() - pa);
        const Vec3 toMid = math::ProjectOnPlane(b->position() - pa, axis);
        const Vec3 toHint = math::ProjectOnPlane(h->position() - pa, axis);
        if (glm::dot(toMid, toMid) > 1e-8f && glm::dot(toHint, toHint) > 1e-8f) {
            Quat turn = math::FromToRotation(glm::normalize(toMid), glm::normalize(toHint));
            a->SetRotation(math::Slerp(math::Identity, turn, w) * a->rotation());
        }
    }

    // Comes last, since turning the parent bones would carry the tip's rotation along.
    const float rw = w * std::clamp(targetRotationWeight, 0.f, 1.f);
    if (rw > 0.f) c->SetRotation(math::Slerp(c->rotation(), t->rotation(), rw));
}

void TwoBoneIKConstraint::DrivenBones(std::vector<Transform*>& out) const {
    for (const auto* r : {&root, &mid, &tip})
        if (Transform* x = r->Get()) out.push_back(x);
}

void TwoBoneIKConstraint::OnRecycled(GameObject& recycled) {
    RenewWithin(root, recycled);
    RenewWithin(mid, recycled);
    RenewWithin(tip, recycled);
    RenewWithin(target, recycled);
    RenewWithin(hint, recycled);
}

}  // namespace engine
