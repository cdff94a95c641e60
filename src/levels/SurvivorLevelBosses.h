#pragma once
// The survivor level's bosses: one per boss area, with its cage and projectiles.
struct SurvivorLevelContext;

struct SurvivorLevelBosses {
    static void Build(const SurvivorLevelContext& level);
};
