#pragma once
// A level's named particle effects: one pre-placed effect per type, moved to
// where it is needed and restarted on each request (a new request moves the
// effect even if its last play has not finished).
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/EnumName.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Task.h"

enum class ParticleTypes : std::int32_t {
    LevelUp = 0,
    FootStepSmoke = 1,
    EnemyHit = 2,
    PlayerHit = 3,
    WorkerAxeSparkle = 4,
    ShadowDie_1 = 5,
    ShadowDie_2 = 6,
    ShadowDie_3 = 7,
    MeteorExplosion = 8,
};
inline constexpr EnumEntry<ParticleTypes> kParticleTypesEntries[] = {
    {ParticleTypes::LevelUp, "LevelUp"},
    {ParticleTypes::FootStepSmoke, "FootStepSmoke"},
    {ParticleTypes::EnemyHit, "EnemyHit"},
    {ParticleTypes::PlayerHit, "PlayerHit"},
    {ParticleTypes::WorkerAxeSparkle, "WorkerAxeSparkle"},
    {ParticleTypes::ShadowDie_1, "ShadowDie_1"},
    {ParticleTypes::ShadowDie_2, "ShadowDie_2"},
    {ParticleTypes::ShadowDie_3, "ShadowDie_3"},
    {ParticleTypes::MeteorExplosion, "MeteorExplosion"},
};
constexpr std::span<const EnumEntry<ParticleTypes>> EnumEntries(ParticleTypes) {
    return kParticleTypesEntries;
}

struct ParticleSettings {
    // A ParticleTypes name, in any letter case.
    std::string callParticleName;
    engine::Ref<engine::ParticleSystem> powerUpParticle;
};

class ParticleManager : public engine::Behaviour {
public:
    std::vector<ParticleSettings> particleSettings;
    std::map<ParticleTypes, engine::Ref<engine::ParticleSystem>> particleDictionary;

    // The level's manager. A level without one gets an empty manager (logged
    // once), so a request there plays nothing instead of failing.
    static ParticleManager* Instance();

    void UseParticle(ParticleTypes type, const engine::Vec3& position);
    // rotation: Euler angles in degrees.
    void UseParticle(ParticleTypes type, const engine::Vec3& position, const engine::Vec3& rotation);
    // Plays under `parent`, then returns under the manager after the effect's duration.
    void UseParticle(ParticleTypes type, engine::Transform* parent);
    void ChangeParticleColor(ParticleTypes type, const engine::Color& color);
    engine::ParticleSystem* GetParticle(ParticleTypes type);

    void Awake() override;
    void Start() override;

private:
    // The type's effect, or null with one log line per missing type.
    engine::ParticleSystem* Effect(ParticleTypes type);
    static void Restart(engine::ParticleSystem& effect);
    engine::Task ReturnAfter(engine::Ref<engine::ParticleSystem> effect, float seconds);

    std::vector<ParticleTypes> reportedMissing_;
    static inline engine::Ref<ParticleManager> instance_;
};
