/*
 * Listens for the shakeCamera event while enabled and answers it with two chained tweens on the
 * noise gain, one up and one down. With reduced motion on, or without a noise component, the event
 * does nothing.
 */
#include "survivor/CameraShakeController.h"

#include "core/EventManager.h"
#include "platform/camera/CameraNoise.h"
#include "platform/tween/Tweens.h"
#include "ui/ComfortSettings.h"

using engine::Tweens;

void CameraShakeController::Awake() {
    // A noise component that is already assigned is kept.
    if (!noise) noise.Reset(gameObject()->GetComponent<engine::CameraNoise>());
}

void CameraShakeController::OnEnable() {
    EventManager::shakeCamera.Add(this, &CameraShakeController::CameraShake);
}

void CameraShakeController::OnDisable() {
    EventManager::shakeCamera.Remove(this, &CameraShakeController::CameraShake);
}

void CameraShakeController::CameraShake(float amplitude, float timer) {
    if (ComfortSettings::ReducedMotion()) return;
    engine::CameraNoise* n = noise.Get();
    if (!n) return;
    // A timer of 0.4 gives 0.2 seconds up and 0.2 down.
    const float half = timer * 0.5f;
    auto get = [n] { return n->amplitudeGain; };
    auto set = [n](float v) { n->amplitudeGain = v; };
    // A shake during a running one adds its own pair; the last writer in a frame wins.
    Tweens::To(n, get, set, amplitude, half).OnComplete([n, half] {
        // Falls to 0, not to the gain from before the shake.
        Tweens::To(
            n, [n] { return n->amplitudeGain; }, [n](float v) { n->amplitudeGain = v; }, 0.f, half);
    });
}
