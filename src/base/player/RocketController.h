/*
 * Groups the flight's tuning values with its running state. The delay fields time the routine's
 * effects and level change, while pathDuration alone sets the pace along the points.
 */
#pragma once
// A rocket that flies a path of points (the children of
// rocketFlyPointParentTransform) and then opens the next level.
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

class RocketController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> rocketFlyPointParentTransform;
    std::vector<engine::Ref<engine::ParticleSystem>> sparkleParticlesArray;
    std::vector<engine::Ref<engine::ParticleSystem>> flameParticlesArray;
    int nextLevelIndex = 1;
    float rocketParticleAndFlyDelayInterval = 0.5f;
    float smoothTime = 0.3f;
    float closeVirtualCameraFollowDelayInterval = 1.f;
    // Replaces timeMultiplier late in the flight: 0.3 s of smoothing becomes 0.6 s, so the rocket
    // trails its target more loosely while segment timing stays the same.
    float timeMultiplierSpeed = 2.f;
    float pathDuration = 4.f;
    float shakeDuration = 1.f;
    float shakeStrength = 90.f;
    int shakeVibratio = 10;
    float shakeRandomness = 90.f;
    float levelTransitionInterval = 2.f;

    std::vector<engine::Vec3> flyPointArray;
    int currentPointIndex = 0;
    float timer = 0.f;
    // Stays 0 with fewer than two points, when there is no segment to fly.
    float segmentDuration = 0.f;
    // SmoothDamp reads and updates this between steps, so it has to persist across calls.
    engine::Vec3 currentVelocity{0.f};
    bool canMove = false;
    float timeMultiplier = 1.f;

    void Awake() override;
    void FixedUpdate() override;

    engine::Task StartFlySequence();
    void OpenParticle(const std::vector<engine::Ref<engine::ParticleSystem>>& particleSystems);
};
