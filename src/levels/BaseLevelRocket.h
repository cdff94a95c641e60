#pragma once
// The base planet's rocket on its launch platform: three parts with faded
// stand-ins until won, the parts label and the arrow to the launch area.
#include "core/GameEnums.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

struct BaseLevelRocket {
    engine::GameObject* root = nullptr;
    engine::Transform* body = nullptr;

    // Builds the rocket at the planet's "Spots/Spot_Rocket" and wires the
    // player's boarding point; loadLevel is where the launch goes.
    static BaseLevelRocket Build(engine::Transform* planet, engine::Transform* player, LevelNames loadLevel,
                                 int nextLevelIndex);
};
