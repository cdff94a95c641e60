/*
 * Holds one boss's projectile, type and numeric stats as a plain record that can be read from
 * JSON. BossData wraps the stats in a single field, so a reader goes through Boss_Data to reach
 * them.
 */
#pragma once
// One boss's stats; the second-planet rule of the aliens applies.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

struct BossScriptableData {
    BossProjectileType ProjectileType = BossProjectileType::Boss_Projectile_Fire;
    ::BossType BossType = ::BossType::Boss_Fire;
    float Health = 0.f;
    float GainAmount = 0.f;
    float MovementSpeed = 0.f;
    float Damage = 0.f;
    float FireRate = 0.f;
    float PatrolRadius = 0.f;
    float AttackRange = 0.f;
    // Both rates are fractions added to 1: a health of 200 with a rate of 0.5 becomes 200 * (1 +
    // 0.5) = 300.
    float IncreasedHealthRate = 0.f;
    float IncreasedDamageRate = 0.f;

    // The record reader sees only what is listed here, so a member left out keeps its default
    // whatever the asset says.
    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(BossScriptableData, ProjectileType), RECORD_FIELD(BossScriptableData, BossType),
            RECORD_FIELD(BossScriptableData, Health), RECORD_FIELD(BossScriptableData, GainAmount),
            RECORD_FIELD(BossScriptableData, MovementSpeed), RECORD_FIELD(BossScriptableData, Damage),
            RECORD_FIELD(BossScriptableData, FireRate), RECORD_FIELD(BossScriptableData, PatrolRadius),
            RECORD_FIELD(BossScriptableData, AttackRange),
            RECORD_FIELD(BossScriptableData, IncreasedHealthRate),
            RECORD_FIELD(BossScriptableData, IncreasedDamageRate));
    }
};

class BossData {
public:
    BossScriptableData Boss_Data;

    static constexpr auto Fields() { return std::make_tuple(RECORD_FIELD(BossData, Boss_Data)); }
};
