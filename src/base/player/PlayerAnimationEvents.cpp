/*
 * Turns a message received by name into a puff of foot-step smoke, placed one forward vector ahead
 * of the player's mesh; without a mesh or a particle manager nothing is spawned.
 */
#include "base/player/PlayerAnimationEvents.h"

#include "core/ParticleManager.h"
#include "platform/scene/Transform.h"

void PlayerAnimationEvents::Awake() {
    AddMessageHandler("PlayFootStepSmokeParticle", [this] { PlayFootStepSmokeParticle(); });
}

void PlayerAnimationEvents::PlayFootStepSmokeParticle() {
    engine::Transform* mesh = playerMeshTransform.Get();
    if (!mesh) return;
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->UseParticle(ParticleTypes::FootStepSmoke, mesh->position() + mesh->forward());
}
