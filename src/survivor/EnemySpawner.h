#pragma once
// Keeps enemyCount enemies of one kind alive in a rectangle of the level. The
// enemies are children of the spawner, so switching the spawner off (far from
// the player) or shrinking it (the boss fight) takes them along.
#include "core/GameEnums.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Task.h"

namespace engine {
class GameObject;
}

class EnemySpawner : public engine::Behaviour {
public:
    // How long a killed enemy's place stays empty.
    static constexpr float kRefillDelay = 45.f;

    EnemyType enemyType = EnemyType::Alien_3_Passive;  // also the pool it takes from
    int enemyCount = 0;
    engine::Vec2 XCoordinates{0.f};  // (min, max) world x of the area
    engine::Vec2 YCoordinates{0.f};  // (min, max) world y of the area
    int spawnedEnemyCount = 0;
    bool isSpawnerClosed = false;
    // Editor preview of the area.
    engine::Color gizmosColor{1.f, 0.3f, 0.3f, 1.f};
    bool isGizmos = false;
    bool setCenterPos = false;

    // A timed sequence: fills the area up to enemyCount, after kRefillDelay
    // when isStartGame (a refill during the run).
    engine::Task SpawnEnemies(bool isStartGame);
    // A spawned enemy finished dying: back to the pool, refill later.
    void EnemyDied(engine::GameObject* enemy);
    // The boss fight: shrink away with every enemy, spawn nothing new.
    void CloseSpawner();
    engine::Vec3 CenterPosition() const;
    engine::Vec3 RandomPoint() const;

    // Logs once per spawner that no destination could be drawn in its area.
    void ReportNoDestination(const char* what);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool started_ = false;
    bool reportedNoDestination_ = false;
};
