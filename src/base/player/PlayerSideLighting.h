#pragma once
// Keeps a tiny planet lit where the player walks: the sun keeps its angle to
// the player's frame (the frame the follow camera rides in), and the
// hemisphere ambient's "up" follows the local up, so no side of the planet
// falls into night while the light keeps its direction, depth and shadows.
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class Light;
class Transform;
}  // namespace engine

class PlayerSideLighting : public engine::Behaviour {
public:
    engine::Ref<engine::Light> sun;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> sphereCenter;
    // The sun's turn in the player's frame (Euler degrees), as it reads at the start point.
    engine::Vec3 sunAngles{52.f, -35.f, 0.f};

    // Adds the component to the sun's object and aims it at once.
    static PlayerSideLighting* Attach(engine::Light* sun, engine::Transform* player,
                                      engine::Transform* sphereCenter, const engine::Vec3& sunAngles);

    void LateUpdate() override;
    void OnDisable() override;

private:
    void Aim();
};
