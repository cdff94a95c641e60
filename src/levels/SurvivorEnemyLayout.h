#pragma once
// Where a survivor level's aliens and meteors live and how they look and
// feel: assets/config/SurvivorEnemies_<planet>.json. The per-kind combat
// tuning of the aliens is in their EnemyData assets (EnemyData_<kind>.json).
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"
#include "platform/math/Math.h"

// One spawner: enemyCount of one kind kept alive in the rectangle
// [xMin, xMax] x [yMin, yMax] of the play plane.
struct SurvivorSpawnerLayout {
    ::EnemyType enemyType = ::EnemyType::Alien_3_Passive;
    std::int32_t enemyCount = 0;
    float xMin = -5.f;
    float xMax = 5.f;
    float yMin = 0.f;
    float yMax = 10.f;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(SurvivorSpawnerLayout, enemyType), RECORD_FIELD(SurvivorSpawnerLayout, enemyCount),
            RECORD_FIELD(SurvivorSpawnerLayout, xMin), RECORD_FIELD(SurvivorSpawnerLayout, xMax),
            RECORD_FIELD(SurvivorSpawnerLayout, yMin), RECORD_FIELD(SurvivorSpawnerLayout, yMax));
    }
};

// Looks of one alien kind: its size says how dangerous it is at a glance.
struct SurvivorAlienLook {
    ::EnemyType enemyType = ::EnemyType::Alien_3_Passive;
    float scale = 1.5f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(SurvivorAlienLook, enemyType),
                               RECORD_FIELD(SurvivorAlienLook, scale));
    }
};

// One meteor size of one colour.
struct SurvivorMeteorKind {
    ::EnemyType enemyType = ::EnemyType::Meteor_Gray_1;
    float maxHealth = 30.f;
    float damage = 10.f;
    float size = 2.f;  // radius of the rock
    std::int32_t numberOfSmallMeteors = 3;
    bool isLastSplitMeteorPart = false;
    engine::Color color{0.6f, 0.6f, 0.62f, 1.f};

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(SurvivorMeteorKind, enemyType), RECORD_FIELD(SurvivorMeteorKind, maxHealth),
            RECORD_FIELD(SurvivorMeteorKind, damage), RECORD_FIELD(SurvivorMeteorKind, size),
            RECORD_FIELD(SurvivorMeteorKind, numberOfSmallMeteors),
            RECORD_FIELD(SurvivorMeteorKind, isLastSplitMeteorPart), RECORD_FIELD(SurvivorMeteorKind, color));
    }
};

struct SurvivorPathPoint {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(SurvivorPathPoint, x), RECORD_FIELD(SurvivorPathPoint, y),
                               RECORD_FIELD(SurvivorPathPoint, z));
    }
};

// A background meteor flying a loop behind the play plane.
struct SurvivorBackgroundMeteor {
    std::vector<SurvivorPathPoint> path;
    float lapSeconds = 30.f;
    float size = 1.5f;
    bool isReduce = false;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(SurvivorBackgroundMeteor, path), RECORD_FIELD(SurvivorBackgroundMeteor, lapSeconds),
            RECORD_FIELD(SurvivorBackgroundMeteor, size), RECORD_FIELD(SurvivorBackgroundMeteor, isReduce));
    }
};

struct SurvivorEnemyLayout {
    std::vector<SurvivorSpawnerLayout> spawners;
    std::vector<SurvivorAlienLook> alienLooks;
    std::vector<SurvivorMeteorKind> meteorKinds;
    std::vector<SurvivorBackgroundMeteor> backgroundMeteors;
    // Every alien's feel.
    float smoothLookAtSpeed = 6.f;
    float minDistanceBetweenPoints = 3.f;
    float chaseLeaveFactor = 2.f;
    // How far beside its walkable band an alien still follows the flying player.
    float chaseReach = 3.f;
    float agentRadius = 0.5f;
    float hitShakeDuration = 0.35f;
    float hitShakeStrength = 0.25f;
    std::int32_t hitShakeVibrato = 10;
    float hitShakeRandomness = 90.f;
    // Walkable margin around each spawner's rectangle.
    float walkableMargin = 2.f;
    // Fixed steps per steering update of the alien crowd (see NavSurface).
    std::int32_t crowdStepInterval = 1;
    // Frames per pose of an alien that is not attacking, beyond
    // fullPoseRange of the player (see Animator::SetPoseInterval).
    std::int32_t distantPoseInterval = 1;
    float fullPoseRange = 4.f;
    // Shots of each ranged alien that may be in flight at once.
    std::int32_t projectilesPerRangedAlien = 2;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(SurvivorEnemyLayout, spawners), RECORD_FIELD(SurvivorEnemyLayout, alienLooks),
            RECORD_FIELD(SurvivorEnemyLayout, meteorKinds),
            RECORD_FIELD(SurvivorEnemyLayout, backgroundMeteors),
            RECORD_FIELD(SurvivorEnemyLayout, smoothLookAtSpeed),
            RECORD_FIELD(SurvivorEnemyLayout, minDistanceBetweenPoints),
            RECORD_FIELD(SurvivorEnemyLayout, chaseLeaveFactor),
            RECORD_FIELD(SurvivorEnemyLayout, chaseReach), RECORD_FIELD(SurvivorEnemyLayout, agentRadius),
            RECORD_FIELD(SurvivorEnemyLayout, hitShakeDuration),
            RECORD_FIELD(SurvivorEnemyLayout, hitShakeStrength),
            RECORD_FIELD(SurvivorEnemyLayout, hitShakeVibrato),
            RECORD_FIELD(SurvivorEnemyLayout, hitShakeRandomness),
            RECORD_FIELD(SurvivorEnemyLayout, walkableMargin),
            RECORD_FIELD(SurvivorEnemyLayout, crowdStepInterval),
            RECORD_FIELD(SurvivorEnemyLayout, distantPoseInterval),
            RECORD_FIELD(SurvivorEnemyLayout, fullPoseRange),
            RECORD_FIELD(SurvivorEnemyLayout, projectilesPerRangedAlien));
    }
};
