#pragma once
// The base level's rockets, flown by index.
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

class RocketController;

class RocketManager : public MonoSingleton<RocketManager> {
public:
    std::vector<engine::Ref<RocketController>> rocketControllers;

    // Logs and does nothing for an index without a rocket.
    void FlySelectedRocket(int index);
};
