/*
 * Plays the axe sparkle at the current position of sparklePoint when the animation message
 * arrives, and does nothing if that point is unset.
 */
#include "base/economy/WorkerAnimationEvents.h"

#include "core/ParticleManager.h"
#include "platform/scene/Transform.h"

void WorkerAnimationEvents::Awake() {
    AddMessageHandler("PlayAxeSparkleParticle", [this] { PlayAxeSparkleParticle(); });
}

void WorkerAnimationEvents::PlayAxeSparkleParticle() {
    if (engine::Transform* tip = sparklePoint.Get())
        ParticleManager::Instance()->UseParticle(ParticleTypes::WorkerAxeSparkle, tip->position());
}
