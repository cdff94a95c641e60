#pragma once
// The survivor level's bosses: one per boss area, with its cage, the area's
// closing pieces, its tutorial look, the projectile pools, the boss bar, and
// the level's cameras and screen effects.
#include "core/GameEnums.h"
#include "platform/math/Math.h"

namespace engine {
class GameObject;
}

struct SurvivorLevelContext;

struct SurvivorLevelBosses {
    static void Build(const SurvivorLevelContext& level);

    // A boss ready to fight, wandering xRange × yRange (also used by tests).
    static engine::GameObject* BuildBoss(BossType type, const engine::Vec3& position,
                                         const engine::Vec2& xRange, const engine::Vec2& yRange);
};
