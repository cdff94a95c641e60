#pragma once
// The named particle effects a level plays through ParticleManager: one
// manager per level, one stopped, non-looping system per effect.
#include <functional>

#include "core/ParticleManager.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace ParticlePrefabs {
// The level's manager, under `parent` (null: at the scene root).
ParticleManager* CreateManager(engine::Transform* parent);
// Adds the effect `type`: a burst-driven world-space system that `configure` shapes.
void Add(ParticleManager& manager, ParticleTypes type,
         const std::function<void(engine::ParticleSystem&)>& configure);
// The survivor levels' effects: hits on the player and on aliens, the three
// alien death puffs and the meteor burst.
void BuildSurvivorEffects(engine::Transform* parent);
}  // namespace ParticlePrefabs
