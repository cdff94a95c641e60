/*
 * Holds one alien kind's behaviour, attack and projectile choices together with its numeric stats
 * as a record that can be read from JSON. The numbers default to 0 and the choices to a passive
 * melee alien, so the asset has to supply each stat that should have an effect.
 */
#pragma once
// One alien kind's stats. On the second planet health and damage grow by
// their Increased...Rate (Health * (1 + IncreasedHealthRate)).
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

// The enum types need the leading :: because the members share their names and would hide them
// inside the struct.
struct EnemyScriptableData {
    ::EnemyBehaviourType EnemyBehaviourType = ::EnemyBehaviourType::Passive;
    ::EnemyAttackType EnemyAttackType = ::EnemyAttackType::Melee;
    ::EnemyProjectileType EnemyProjectileType = ::EnemyProjectileType::Projectile_1;
    float Health = 0.f;
    // Reward on death.
    float GainAmount = 0.f;
    float MovementSpeed = 0.f;
    float Damage = 0.f;
    float FireRate = 0.f;
    float FleeSpeed = 0.f;
    float ChasingSpeed = 0.f;
    float AttackTriggerTime = 0.f;
    // Not read.
    float PatrolRadius = 0.f;
    float DetectRadius = 0.f;
    float AttackRange = 0.f;
    // A rate of 0 means no growth, while 0.25 turns a health of 80 into 80 * 1.25 = 100.
    float IncreasedHealthRate = 0.f;
    float IncreasedDamageRate = 0.f;

    // Pairs each member with its name for the record reader; renaming a member here also means
    // renaming its key in the assets.
    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(EnemyScriptableData, EnemyBehaviourType),
            RECORD_FIELD(EnemyScriptableData, EnemyAttackType),
            RECORD_FIELD(EnemyScriptableData, EnemyProjectileType), RECORD_FIELD(EnemyScriptableData, Health),
            RECORD_FIELD(EnemyScriptableData, GainAmount), RECORD_FIELD(EnemyScriptableData, MovementSpeed),
            RECORD_FIELD(EnemyScriptableData, Damage), RECORD_FIELD(EnemyScriptableData, FireRate),
            RECORD_FIELD(EnemyScriptableData, FleeSpeed), RECORD_FIELD(EnemyScriptableData, ChasingSpeed),
            RECORD_FIELD(EnemyScriptableData, AttackTriggerTime),
            RECORD_FIELD(EnemyScriptableData, PatrolRadius), RECORD_FIELD(EnemyScriptableData, DetectRadius),
            RECORD_FIELD(EnemyScriptableData, AttackRange),
            RECORD_FIELD(EnemyScriptableData, IncreasedHealthRate),
            RECORD_FIELD(EnemyScriptableData, IncreasedDamageRate));
    }
};

// Keeps the stats one level down, so both code and asset reach them through EnemyDatas.
class EnemyData {
public:
    EnemyScriptableData EnemyDatas;

    static constexpr auto Fields() { return std::make_tuple(RECORD_FIELD(EnemyData, EnemyDatas)); }
};
