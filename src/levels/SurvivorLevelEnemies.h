#pragma once
// The survivor level's aliens and meteors: their spawners and pools.
struct SurvivorLevelContext;

struct SurvivorLevelEnemies {
    static void Build(const SurvivorLevelContext& level);
};
