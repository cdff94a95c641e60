#pragma once
// Something an EnemySpawner can place in its area: aliens and meteors.
#include "platform/math/Math.h"

class EnemySpawner;

class ISpawnable {
public:
    virtual ~ISpawnable() = default;
    // xCoordinates / yCoordinates: the area's (min, max); randomPoint: where to
    // appear; isStartGame: the run is already going, so start acting at once.
    virtual void Spawn(EnemySpawner* spawner, engine::Vec2 xCoordinates, engine::Vec2 yCoordinates,
                       engine::Vec3 randomPoint, bool isStartGame) = 0;
};
