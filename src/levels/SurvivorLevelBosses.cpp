#include "levels/SurvivorLevelBosses.h"

#include "levels/SurvivorLevelScene.h"

void SurvivorLevelBosses::Build(const SurvivorLevelContext&) {
    // The bosses, their area triggers, cages and projectile pools are added here.
}
