#pragma once
// The base planets "BaseLevel_1" and "BaseLevel_2", built by one builder from
// the planet's look (code) and its layout (assets/config/BaseLevelLayout_*):
// the spots where the areas stand, the player, cameras and HUD. Each game
// system adds its own content through one call in the builder, handed the
// context below.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "levels/BaseLevelLayout.h"
#include "levels/planet/PlanetArt.h"
#include "levels/prefabs/BaseLevelHud.h"
#include "levels/prefabs/PlayerBasePrefab.h"

namespace engine {
class SceneManager;
class Scene;
class GameObject;
class Transform;
}  // namespace engine

// What a base scene's content builders work with.
struct BaseLevelContext {
    PlanetType planet = PlanetType::PLANET_1;
    const BaseLevelLayout* layout = nullptr;
    engine::GameObject* planetObject =
        nullptr;                         // centred on the origin, radius BaseLevelScene::kPlanetRadius
    engine::Transform* spots = nullptr;  // children "Spot_<name>", upright on the surface
    PlayerBasePrefab player;
    BaseLevelHud hud;

    // The spot's transform, or null (logged) when the layout has no such spot.
    engine::Transform* Spot(const std::string& name) const;
};

class BaseLevelScene {
public:
    static constexpr float kPlanetRadius = 13.f;

    // Where the planet's areas stand (the player starts at the top).
    static std::vector<om::levels::PlanetSpot> Spots(PlanetType planet = PlanetType::PLANET_1);
    // The scene name of a planet's base ("BaseLevel_1", "BaseLevel_2").
    static const char* SceneName(PlanetType planet);

    static void Register(engine::SceneManager& scenes);
    static void BuildBaseLevel1(engine::Scene& scene);
    static void BuildBaseLevel2(engine::Scene& scene);
    static void Build(PlanetType planet);
};
