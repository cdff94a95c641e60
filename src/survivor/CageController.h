#pragma once
// The cage a boss guards: it bursts on the boss's first defeat and its rocket
// piece flies to the middle of the screen, spins, and becomes an award icon.
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

class CageController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> cageBase;
    std::vector<engine::Ref<engine::Rigidbody>> cagePieces;
    engine::Ref<engine::Transform> rocketPiece;
    engine::Ref<engine::ParticleSystem> brokeParticle;
    engine::Ref<engine::ParticleSystem> glowParticle;
    float forcePower = 6.f;

    // Breaks the cage once; a second call does nothing.
    void BrokeCage();
    engine::Task GetRocketPiece();
    engine::Vec3 RandomForce();
    // The main camera's x and y at z 0.
    engine::Vec3 CenterPos();

    bool IsBroken() const { return broken_; }

private:
    bool broken_ = false;
};
