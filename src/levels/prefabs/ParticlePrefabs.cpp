/*
 * Creates a particle manager and hangs one child object under it for each effect, with the
 * particle system set up in code. Add applies the common defaults, lets the effect's own function
 * change them, then lists the system with the manager under its enum name. BuildSurvivorEffects
 * does this for the two hits, the three death puffs, which share one recipe, and the meteor.
 */
#include "levels/prefabs/ParticlePrefabs.h"

#include <string>

#include "core/EnumName.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"

using engine::Color;

namespace ParticlePrefabs {

ParticleManager* CreateManager(engine::Transform* parent) {
    return engine::GameObject::Create("ParticleManager", parent)->AddComponent<ParticleManager>();
}

void Add(ParticleManager& manager, ParticleTypes type,
         const std::function<void(engine::ParticleSystem&)>& configure) {
    engine::GameObject* go = engine::GameObject::Create(std::string(EnumName(type)), manager.transform());
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    // No steady emission: particles come from the bursts that `configure` sets, so an effect
    // without one shows nothing.
    ps->rateOverTime = 0.f;
    // Particles already in the air stay where they were emitted when the system is moved to
    // another spot.
    ps->simulationSpace = engine::SimulationSpace::World;
    // Runs after the defaults so that it can override them. It is called at once and not kept, so
    // it may capture locals by reference.
    configure(*ps);
    // Each call appends an entry, so add a type once per manager. The name must come from the same
    // EnumName as the object's.
    manager.particleSettings.push_back(
        {std::string(EnumName(type)), engine::Ref<engine::ParticleSystem>(ps)});
}

namespace {

// A puff of smoke in the alien's colour family: bigger and slower for the later kinds.
void DeathPuff(engine::ParticleSystem& ps, const Color& a, const Color& b, float size) {
    ps.duration = 0.8f;
    ps.bursts = {{0.f, 18, 1, 0.1f}};
    ps.startLifetime = {0.45f, 0.8f};
    ps.startSpeed = {1.5f, 3.5f};
    // `size` scales the particles and the sphere they leave from, but not lifetime, speed or drag.
    // At 1.5 they start 0.45 to 0.9 wide within a radius of 0.45.
    ps.startSize = {0.3f * size, 0.6f * size};
    ps.startColor = engine::MinMaxColor(a, b);
    ps.shape = engine::EmitShape::Sphere;
    ps.shapeRadius = 0.3f * size;
    ps.drag = 2.5f;
    // Multiplies the start size: a particle of 0.6 appears at 0.36 and swells to 0.9 as it thins
    // out.
    ps.sizeOverLifetime.keys = {{0.f, 0.6f}, {1.f, 1.5f}};
    // The keys are white, so the start colour keeps its hue and only the alpha runs down to zero.
    ps.colorOverLifetime.keys = {{0.f, Color(1.f)}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
}

}  // namespace

void BuildSurvivorEffects(engine::Transform* parent) {
    ParticleManager& m = *CreateManager(parent);
    Add(m, ParticleTypes::PlayerHit, [](engine::ParticleSystem& ps) {
        ps.duration = 0.4f;
        ps.bursts = {{0.f, 14, 1, 0.1f}};
        ps.startLifetime = {0.2f, 0.4f};
        ps.startSpeed = {3.f, 6.f};
        ps.startSize = {0.1f, 0.2f};
        ps.startColor = engine::MinMaxColor(Color(1.f, 0.35f, 0.3f, 1.f), Color(1.f, 0.8f, 0.4f, 1.f));
        ps.shape = engine::EmitShape::Sphere;
        ps.shapeRadius = 0.2f;
        ps.drag = 3.f;
        // Additive, so overlapping sparks brighten into a flash; the smoke puffs leave the blend
        // mode alone.
        ps.blend = engine::BlendMode::Additive;
        ps.colorOverLifetime.keys = {{0.f, Color(1.f)}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    });
    Add(m, ParticleTypes::EnemyHit, [](engine::ParticleSystem& ps) {
        ps.duration = 0.3f;
        ps.bursts = {{0.f, 8, 1, 0.1f}};
        ps.startLifetime = {0.15f, 0.3f};
        ps.startSpeed = {2.f, 4.f};
        ps.startSize = {0.08f, 0.16f};
        ps.startColor = engine::MinMaxColor(Color(1.f, 1.f, 0.7f, 1.f), Color(0.6f, 0.95f, 1.f, 1.f));
        ps.shape = engine::EmitShape::Sphere;
        ps.shapeRadius = 0.1f;
        ps.drag = 3.f;
        ps.blend = engine::BlendMode::Additive;
        ps.colorOverLifetime.keys = {{0.f, Color(1.f)}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    });
    Add(m, ParticleTypes::ShadowDie_1, [](engine::ParticleSystem& ps) {
        DeathPuff(ps, Color(0.75f, 0.95f, 0.55f, 0.9f), Color(0.95f, 0.95f, 0.85f, 0.7f), 1.f);
    });
    Add(m, ParticleTypes::ShadowDie_2, [](engine::ParticleSystem& ps) {
        DeathPuff(ps, Color(0.95f, 0.6f, 0.9f, 0.9f), Color(0.9f, 0.85f, 1.f, 0.7f), 1.25f);
    });
    Add(m, ParticleTypes::ShadowDie_3, [](engine::ParticleSystem& ps) {
        DeathPuff(ps, Color(1.f, 0.55f, 0.3f, 0.9f), Color(0.6f, 0.55f, 0.7f, 0.7f), 1.5f);
    });
    Add(m, ParticleTypes::MeteorExplosion, [](engine::ParticleSystem& ps) {
        ps.duration = 0.8f;
        ps.bursts = {{0.f, 26, 1, 0.1f}};
        ps.startLifetime = {0.4f, 0.8f};
        ps.startSpeed = {3.f, 7.f};
        ps.startSize = {0.15f, 0.4f};
        ps.startColor = engine::MinMaxColor(Color(1.f, 0.65f, 0.25f, 1.f), Color(0.55f, 0.5f, 0.55f, 1.f));
        ps.shape = engine::EmitShape::Sphere;
        ps.shapeRadius = 0.4f;
        ps.drag = 2.f;
        // Shrinks where the puffs grow: a 0.4 piece ends at 0.16.
        ps.sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.4f}};
        ps.colorOverLifetime.keys = {{0.f, Color(1.f)}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    });
}

}  // namespace ParticlePrefabs
