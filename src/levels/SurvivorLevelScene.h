#pragma once
// The survivor levels: "SurvivorLevel_1" and "SurvivorLevel_2", one builder
// parameterised by planet. The play space is the x-y plane (z = 0): the player
// starts just above the planet at height 0 and rises; the boss areas stand at
// the heights of the level's data (assets/config/SurvivorLevel_<n>.json).
#include <string_view>

#include "core/GameEnums.h"

namespace engine {
class Canvas;
class GameObject;
class Scene;
class SceneManager;
class Transform;
}  // namespace engine

struct SurvivorLevelData;
class PlayerStateMachine;

// What the level's content builders get from the scene builder.
struct SurvivorLevelContext {
    PlanetType planet = PlanetType::PLANET_1;
    int planetNumber = 1;  // 1 or 2: the suffix of the scene and data names
    const SurvivorLevelData* data = nullptr;
    engine::Transform* world = nullptr;    // parent of the level's static content
    engine::GameObject* player = nullptr;  // tag "Player"; carries PlayerStateMachine
    PlayerStateMachine* playerController = nullptr;
    engine::Canvas* hud = nullptr;                                  // the survivor HUD canvas (screen space)
    engine::Transform* bossAreas[3] = {nullptr, nullptr, nullptr};  // by BossType value; may be null
};

class SurvivorLevelScene {
public:
    static void Register(engine::SceneManager& scenes);
    // planetNumber 1 or 2; the data asset is "SurvivorLevel_<planetNumber>".
    // withEnemies false leaves out the aliens, meteors and bosses (tests of the
    // player's own run place their own targets).
    static void Build(engine::Scene& scene, int planetNumber, bool withEnemies = true);
    static std::string_view DataName(int planetNumber);
};
