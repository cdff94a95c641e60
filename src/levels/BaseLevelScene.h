#pragma once
// The base planets: "BaseLevel_1" (and later "BaseLevel_2"), built from a
// planet look, the spots where the areas stand, the player, cameras and HUD.
#include <string>
#include <vector>

#include "levels/planet/PlanetArt.h"

namespace engine {
class SceneManager;
class Scene;
class GameObject;
}  // namespace engine

class BaseLevelScene {
public:
    static constexpr float kPlanetRadius = 13.f;

    // Where the base level's areas stand (the player starts at the top).
    static std::vector<om::levels::PlanetSpot> Spots();

    static void Register(engine::SceneManager& scenes);
    static void BuildBaseLevel1(engine::Scene& scene);
};
