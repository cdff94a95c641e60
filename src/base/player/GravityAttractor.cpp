/*
 * Applies one step of pull to a body and turns it upright, so it has to be called every physics
 * step.
 */
#include "base/player/GravityAttractor.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

void GravityAttractor::Attract(engine::Rigidbody* body) {
    if (!body) return;
    engine::Transform* bodyTransform = body->transform();
    // Points from the centre to the body. For a body straight above, outward is (0, 1, 0) and the
    // default gravity gives a force of (0, -9.8, 0).
    const engine::Vec3 outward =
        engine::math::SafeNormalize(bodyTransform->position() - transform()->position());
    body->AddForce(outward * gravity, engine::ForceMode::Force);
    const engine::Quat turn = engine::math::FromToRotation(bodyTransform->up(), outward);
    bodyTransform->SetRotation(turn * bodyTransform->rotation());
}
