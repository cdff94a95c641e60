/*
 * Keeps direct pointers to the volume's vignette and chromatic aberration settings and plays the
 * vignette pulse on request.
 */
#include "survivor/PostProcessController.h"

#include "platform/fx/PostProcessVolume.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "ui/ComfortSettings.h"

using engine::Tweens;

void PostProcessController::Bind() {
    // A volume that is already assigned is kept, so binding again from Start is harmless.
    if (!ppVolume) ppVolume.Reset(gameObject()->GetComponent<engine::PostProcessVolume>());
    engine::PostProcessVolume* v = ppVolume.Get();
    // These point into the volume itself and are null without one.
    vignette = v ? &v->vignette : nullptr;
    ChromaticAberration = v ? &v->chromaticAberration : nullptr;
}

// Bound at creation too, so the player's first flight step already finds the settings.
void PostProcessController::Awake() {
    Bind();
}

void PostProcessController::Start() {
    Bind();
    if (!ppVolume)
        engine::Log::Warn("PostProcessController on {} has no post-processing volume", gameObject()->name());
}

void PostProcessController::VignetteEffect() {
    if (ComfortSettings::ReducedMotion()) return;
    engine::PostProcessVolume* v = ppVolume.Get();
    if (!v) return;
    auto get = [v] { return v->vignette.intensity; };
    auto set = [v](float x) { v->vignette.intensity = x; };
    Tweens::To(v, get, set, 0.3f, 0.25f);
    // The delay equals the rise time, so the fade begins as the rise ends; the pulse lasts 0.4
    // seconds.
    Tweens::To(v, get, set, 0.f, 0.15f).SetDelay(0.25f);
}
