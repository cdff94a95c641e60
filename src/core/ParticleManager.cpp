/*
 * Turns the authored list of names into a map from type to effect, then answers each request by
 * placing the mapped effect and restarting it. Requests and GetParticle share one lookup, which
 * gives null for a missing effect, and the callers here then do nothing. The map is filled in
 * Start, so a request made earlier finds no effect and uses up that type's single log line.
 */
#include "core/ParticleManager.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Wait.h"

ParticleManager* ParticleManager::Instance() {
    if (ParticleManager* m = instance_.Get()) return m;
    engine::Log::Warn("ParticleManager: this level has none; effects requested here are not shown");
    return engine::GameObject::Create("ParticleManager")->AddComponent<ParticleManager>();
}

// The first manager to wake keeps the role while it exists; a later one destroys only its own
// component, not the object carrying it.
void ParticleManager::Awake() {
    ParticleManager* current = instance_.Get();
    if (current && current != this) {
        engine::Destroy(this);
        return;
    }
    instance_.Reset(this);
}

void ParticleManager::Start() {
    for (const ParticleSettings& entry : particleSettings) {
        ParticleTypes type{};
        // Letter case is ignored, so "enemyhit" gives EnemyHit; an entry whose name matches no
        // type is skipped.
        if (!TryParseEnum(entry.callParticleName, type, /*ignoreCase=*/true)) continue;
        if (particleDictionary.count(type)) {
            engine::Log::Error("ParticleManager: {} is listed twice; the first effect is used",
                               EnumName(type));
            continue;
        }
        particleDictionary.emplace(type, entry.powerUpParticle);
    }
}

engine::ParticleSystem* ParticleManager::Effect(ParticleTypes type) {
    // A listed type can still miss: its reference may be unset or its effect destroyed, and both
    // end in the same report as an unlisted type.
    if (auto it = particleDictionary.find(type); it != particleDictionary.end())
        if (engine::ParticleSystem* p = it->second.Get()) return p;
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), type) == reportedMissing_.end()) {
        reportedMissing_.push_back(type);
        engine::Log::Error("ParticleManager: no effect for {}", EnumName(type));
    }
    return nullptr;
}

engine::ParticleSystem* ParticleManager::GetParticle(ParticleTypes type) {
    return Effect(type);
}

void ParticleManager::Restart(engine::ParticleSystem& effect) {
    // Particles left from the last play are cleared too, so they do not linger at the new place.
    if (effect.isPlaying()) effect.Stop(true, engine::StopBehavior::StopEmittingAndClear);
    effect.Play();
}

// Sets only the world position; the rotation stays as the last request left it.
void ParticleManager::UseParticle(ParticleTypes type, const engine::Vec3& position) {
    engine::ParticleSystem* effect = Effect(type);
    if (!effect) return;
    effect->transform()->SetPosition(position);
    Restart(*effect);
}

void ParticleManager::UseParticle(ParticleTypes type, const engine::Vec3& position,
                                  const engine::Vec3& rotation) {
    engine::ParticleSystem* effect = Effect(type);
    if (!effect) return;
    effect->transform()->SetPositionAndRotation(position, engine::math::Euler(rotation));
    Restart(*effect);
}

void ParticleManager::UseParticle(ParticleTypes type, engine::Transform* parent) {
    engine::ParticleSystem* effect = Effect(type);
    if (!effect || !parent) return;
    engine::Transform* t = effect->transform();
    // The local position and rotation are reset after the parent changes, so the effect sits
    // exactly on the parent and turns with it.
    t->SetParent(parent, false);
    t->SetLocalPosition(engine::math::Zero3);
    t->SetLocalRotation(engine::math::Identity);
    Restart(*effect);
    StartRoutine(ReturnAfter(engine::Ref<engine::ParticleSystem>(effect), effect->duration));
}

// Takes a handle rather than a pointer because the effect may be destroyed during the wait, for
// instance together with the parent it was lent to.
engine::Task ParticleManager::ReturnAfter(engine::Ref<engine::ParticleSystem> effect, float seconds) {
    co_await engine::Seconds(seconds);
    engine::ParticleSystem* p = effect.Get();
    if (!p) co_return;
    engine::Transform* t = p->transform();
    t->SetParent(transform(), false);
    t->SetLocalPosition(engine::math::Zero3);
    t->SetLocalRotation(engine::math::Identity);
}

void ParticleManager::ChangeParticleColor(ParticleTypes type, const engine::Color& color) {
    engine::ParticleSystem* effect = Effect(type);
    if (!effect) return;
    // An effect may consist of several nested systems, so each one found gets the colour. It stays
    // for later plays, as nothing here restores the old one.
    for (engine::ParticleSystem* p :
         effect->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        p->startColor = engine::MinMaxColor(color);
}
