#include "levels/SurvivorLevelEnemies.h"

#include "levels/SurvivorLevelScene.h"

void SurvivorLevelEnemies::Build(const SurvivorLevelContext&) {
    // The spawners of aliens and meteors and their pools are added here.
}
