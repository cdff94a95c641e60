#pragma once
// Places the level's star crystals, at most one per spawn point, when the scene starts.
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

class StarSpawner : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    int maxStarCount = 0;

    void Start() override;
    void SpawnStars();
};
