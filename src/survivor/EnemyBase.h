#pragma once
// Base of everything the player can shoot on a survivor level (aliens,
// meteors, the boss, star crystals). The player's attack state reads IsDied
// every frame to drop a dead or inert target.
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

class EnemySpawner;

class EnemyBase : public engine::Behaviour {
public:
    bool IsDied = false;
    // The spawner that placed this enemy; null for enemies placed by the scene.
    EnemySpawner* Spawner = nullptr;
    // The spawner's area: (min, max) of x and of y.
    engine::Vec2 XCoordinates{0.f};
    engine::Vec2 YCoordinates{0.f};
};
