#pragma once
// The opening cinematic, played once on a fresh save: the miners' rocket
// crosses space to the first planet, then the first level opens.
namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

class CinematicScene {
public:
    static void Register(engine::SceneManager& scenes);
    static void Build(engine::Scene& scene);
};
