#pragma once
// The look of a hostile shot: a glowing core with spikes all round and a soft
// halo, spinning as it flies. Spikes and spin tell it from the player's
// round-ended streak even where colours look alike.
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

struct HostileShotLook;

// Turns its object about a tilted axis at a steady rate (game time, so a pause stops it).
class ShotSpin : public engine::Behaviour {
public:
    float degreesPerSecond = 240.f;
    engine::Vec3 axis{0.3f, 1.f, 0.2f};
    void Update() override;
};

struct ShotModel {
    // Adds "Core", "Spike"s and "Halo" under parent; the core and halo radii are in world units.
    static engine::GameObject* Build(engine::Transform* parent, const engine::Color& color, float coreRadius,
                                     float haloRadius, const HostileShotLook& look);
};
