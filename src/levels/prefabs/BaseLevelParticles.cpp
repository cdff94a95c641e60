/*
 * Sets up one-shot particle effects under a single ParticleManager and registers them by name.
 * Build creates each emitter through OneShot, which fixes what the effects have in common, then
 * tunes it and passes it to Add. The object name and the registered name both come from EnumName
 * of the same type, so they match.
 */
#include "levels/prefabs/BaseLevelParticles.h"

#include <string>

#include "core/EnumName.h"
#include "core/ParticleManager.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;

namespace {

// With looping off, nothing played on awake and a rate of zero, particles come only from the
// bursts the caller sets. World space leaves particles already in the air where they are when the
// emitter moves on.
ParticleSystem* OneShot(GameObject* parent, ParticleTypes type) {
    GameObject* go = GameObject::Create(std::string(EnumName(type)), parent->transform());
    auto* p = go->AddComponent<ParticleSystem>();
    p->looping = false;
    p->playOnAwake = false;
    p->rateOverTime = 0.f;
    p->simulationSpace = engine::SimulationSpace::World;
    return p;
}

void Add(ParticleManager* manager, ParticleTypes type, ParticleSystem* effect) {
    manager->particleSettings.push_back({std::string(EnumName(type)), engine::Ref<ParticleSystem>(effect)});
}

}  // namespace

ParticleManager* BaseLevelParticles::Build() {
    // An existing manager is returned as it stands, without these effects being added to it, so
    // calling Build again makes no second set.
    if (ParticleManager* existing = GameObject::FindObjectOfType<ParticleManager>(true)) return existing;
    GameObject* root = GameObject::Create("ParticleManager");
    auto* manager = root->AddComponent<ParticleManager>();

    // A soft puff of dust at each footstep.
    ParticleSystem* dust = OneShot(root, ParticleTypes::FootStepSmoke);
    dust->duration = 0.4f;
    dust->bursts = {{0.f, 5, 1, 0.1f}};
    dust->startLifetime = {0.35f, 0.6f};
    dust->startSpeed = {0.4f, 1.0f};
    dust->startSize = {0.18f, 0.32f};
    dust->startColor = {Color(0.92f, 0.90f, 0.82f, 0.65f), Color(0.80f, 0.86f, 0.70f, 0.5f)};
    dust->shape = engine::EmitShape::Hemisphere;
    dust->shapeRadius = 0.15f;
    dust->drag = 2.f;
    // Each puff grows from 0.6 to 1.4 of its start size, so one of 0.3 goes from 0.18 to 0.42,
    // while the next curve fades it out.
    dust->sizeOverLifetime.keys = {{0.f, 0.6f}, {1.f, 1.4f}};
    dust->colorOverLifetime.keys = {{0.f, Color(1.f)}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    Add(manager, ParticleTypes::FootStepSmoke, dust);

    // A golden burst when the mining level rises.
    ParticleSystem* levelUp = OneShot(root, ParticleTypes::LevelUp);
    levelUp->duration = 1.f;
    levelUp->bursts = {{0.f, 40, 1, 0.1f}};
    levelUp->startLifetime = {0.6f, 1.1f};
    levelUp->startSpeed = {3.f, 6.f};
    levelUp->startSize = {0.15f, 0.35f};
    levelUp->startColor = {Color(1.f, 0.85f, 0.25f, 1.f), Color(1.f, 0.65f, 0.15f, 1.f)};
    levelUp->shape = engine::EmitShape::Sphere;
    // Half of normal gravity, so the golden bits fall more slowly than the axe sparks, which take
    // it in full.
    levelUp->gravityModifier = 0.5f;
    levelUp->blend = engine::BlendMode::Additive;
    levelUp->colorOverLifetime.keys = {{0.f, Color(1.f)}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    Add(manager, ParticleTypes::LevelUp, levelUp);

    // Sparks where a worker's axe strikes.
    ParticleSystem* sparkle = OneShot(root, ParticleTypes::WorkerAxeSparkle);
    sparkle->duration = 0.3f;
    sparkle->bursts = {{0.f, 8, 1, 0.1f}};
    sparkle->startLifetime = {0.2f, 0.4f};
    sparkle->startSpeed = {2.f, 4.f};
    sparkle->startSize = {0.06f, 0.12f};
    sparkle->startColor = {Color(0.7f, 0.95f, 1.f, 1.f), Color(1.f, 1.f, 1.f, 1.f)};
    sparkle->shape = engine::EmitShape::Cone;
    sparkle->shapeAngle = 40.f;
    sparkle->gravityModifier = 1.f;
    sparkle->blend = engine::BlendMode::Additive;
    Add(manager, ParticleTypes::WorkerAxeSparkle, sparkle);
    return manager;
}
