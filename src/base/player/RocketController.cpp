/*
 * Flies a rocket along stored points while a timed routine plays its effects and finally loads the
 * next level. Awake caches the path, StartFlySequence sets canMove, and FixedUpdate does the
 * moving from then on. The two run on separate timers and meet only in canMove and timeMultiplier.
 */
#include "base/player/RocketController.h"

#include "base/player/BaseLevelCameraController.h"
#include "core/GlobalData.h"
#include "core/LevelManager.h"
#include "core/SDKEventManager.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"

using engine::Tweens;

void RocketController::Awake() {
    flyPointArray.clear();
    // World positions are copied once, in child order, so moving the points later does not change
    // the path.
    if (engine::Transform* parent = rocketFlyPointParentTransform.Get())
        for (engine::Transform* child : parent->children()) flyPointArray.push_back(child->position());
    if (flyPointArray.size() >= 2) {
        // Five points make four segments, so a 4 s path gives 1 s to each.
        segmentDuration = pathDuration / static_cast<float>(flyPointArray.size() - 1);
        timeMultiplier = 1.f;
    }
}

void RocketController::FixedUpdate() {
    // The last point has no successor, so movement ends once the index reaches it.
    if (!canMove || flyPointArray.empty() || currentPointIndex >= static_cast<int>(flyPointArray.size()) - 1)
        return;
    const float step = engine::Time::fixedDeltaTime();
    timer += step;
    engine::Transform* t = transform();
    const engine::Vec3 next = flyPointArray[static_cast<size_t>(currentPointIndex + 1)];
    t->SetPosition(
        engine::math::SmoothDamp(t->position(), next, currentVelocity, smoothTime * timeMultiplier, step));
    // Segments advance by time, reached or not, so the flight lasts pathDuration.
    if (segmentDuration <= 0.f || timer / segmentDuration >= 1.f) {
        ++currentPointIndex;
        timer = 0.f;
    }
}

void RocketController::OpenParticle(const std::vector<engine::Ref<engine::ParticleSystem>>& particleSystems) {
    for (const auto& ref : particleSystems)
        if (engine::ParticleSystem* p = ref.Get()) p->Play();
}

// With the default delays, flames and shaking start at 0.5 s, the camera closes at 1.5 s and the
// level change comes at 3.5 s. A wait that returns false ends the routine, so none of the later
// steps run.
engine::Task RocketController::StartFlySequence() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    OpenParticle(sparkleParticlesArray);
    canMove = true;
    if (!co_await engine::Seconds(rocketParticleAndFlyDelayInterval)) co_return;
    OpenParticle(flameParticlesArray);
    Tweens::ShakeRotation(transform(), shakeDuration, shakeStrength, shakeVibratio, shakeRandomness)
        .SetLoops(-1);
    if (!co_await engine::Seconds(closeVirtualCameraFollowDelayInterval)) co_return;
    timeMultiplier = timeMultiplierSpeed;
    BaseLevelCameraController::Instance()->CloseCamWithIndex(1);
    if (!co_await engine::Seconds(levelTransitionInterval)) co_return;
    ::GameData& data = *vantro::GlobalData::GameData();
    // The level value is written before the win event and the load, so both run with the new value
    // in place.
    data.levelValue = nextLevelIndex - 1;
    SDKEventManager::SendWinGame();
    LevelManager::LoadNextLevel();
}
