#pragma once
// The scenes the level flow opens: the splash scene, where the game starts,
// and the four levels, named after LevelNames.
#include <string_view>

#include "core/GameEnums.h"

namespace engine {
class SceneManager;
}

class CoreScenes {
public:
    static constexpr std::string_view kSplashScene = "Splash";
    // Played once, on a fresh save, between the splash and the first level.
    static constexpr std::string_view kCinematicScene = "OpeningCinematic";

    // Registers the splash scene, and every level scene that is not registered
    // yet as a bare level (its per-level managers only), so the flow runs
    // before the levels' own builders exist. The app calls this at start-up,
    // after the levels have registered theirs.
    static void Register(engine::SceneManager& scenes);
    // The per-level objects every level scene holds: the game manager and the
    // three-finger test money.
    static void AddLevelManagers(LevelType levelType);
};
