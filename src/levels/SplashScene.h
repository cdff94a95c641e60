#pragma once
// The splash: the start-up flow's component over a turning planet, the
// game's title and a loading bar that fills for the splash's duration.
namespace engine {
class SceneManager;
class Scene;
}  // namespace engine

class SplashScene {
public:
    // Replaces the bare splash registered by the level flow with this look.
    static void Register(engine::SceneManager& scenes);
    static void Build(engine::Scene& scene);
};
