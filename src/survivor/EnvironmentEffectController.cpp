/*
 * Start copies the path points' positions and, for the meteor type, hands the motion to two
 * endless tweens, so nothing here runs per frame. Awake has already stored the starting scale,
 * which the isReduce variant restores before it flies.
 */
#include "survivor/EnvironmentEffectController.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

using engine::Tweens;

void EnvironmentEffectController::Awake() {
    scaleHolder = transform()->localScale();
}

void EnvironmentEffectController::Start() {
    pathPoses.clear();
    for (engine::Transform* t : pathTransformRefs)
        if (t) pathPoses.push_back(t->position());
    if (environmentEffectType == EnvironmentEffectType::METEOR_EFFECT) EnvironmentMeteorEffect();
}

void EnvironmentEffectController::EnvironmentMeteorEffect() {
    // Null references were skipped, so three entries with two nulls leave one point and no flight.
    if (pathPoses.size() < 2) {
        engine::Log::Warn("EnvironmentEffectController: {} has {} path points; it stays still",
                          gameObject()->name(), pathPoses.size());
        return;
    }
    delay = engine::Random::Range(7.f, 40.f);
    if (isReduce) transform()->SetLocalScale(scaleHolder);
    Tweens::Path(transform(), pathPoses, pathCompleteDuration, engine::PathType::CatmullRom, 10)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetLoops(-1, engine::LoopType::Restart);
    // The spin has no delay: it turns from the start, once per 0.33 lap, or 6.6 s for a 20 s lap.
    Tweens::Rotate(transform(), engine::Vec3(360.f), pathCompleteDuration * 0.33f,
                   engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
    // Counts the path's own delay too: 10 s plus a 20 s lap shrinks it at 30 s, as the first lap
    // ends.
    if (isReduce) Invoke(&EnvironmentEffectController::ReduceLoop, delay + pathCompleteDuration);
}

void EnvironmentEffectController::ReduceLoop() {
    Tweens::Scale(transform(), 0.f, 0.1f);
}
