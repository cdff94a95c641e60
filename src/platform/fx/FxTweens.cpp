/*
 * Builds tweens that animate one field of a look object through a getter and setter pair of
 * lambdas. The lambdas capture the raw pointer, and the same pointer is passed as the tween's
 * target, which ties the two together. Only the field is changed here; the object's own update or
 * the renderer carries it to the screen.
 */
#include "platform/fx/FxTweens.h"

#include "platform/camera/CameraNoise.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/render/Material.h"
#include "platform/tween/Tweens.h"

namespace engine {

Tween FxTweens::MaterialColor(Material* m, const Color& end, float duration) {
    return Tweens::To(
        m, [m] { return m->color; }, [m](const Vec4& c) { m->color = c; }, Vec4(end), duration);
}

Tween FxTweens::MaterialAlpha(Material* m, float endAlpha, float duration) {
    // The lambdas pass the whole colour, not just its alpha, so this tween and a MaterialColor
    // tween on the same material write the same field.
    return Tweens::ToAlpha(
        m, [m] { return m->color; }, [m](const Vec4& c) { m->color = c; }, endAlpha, duration);
}

Tween FxTweens::MaterialEmission(Material* m, const Color& end, float duration) {
    return Tweens::To(
        m, [m] { return m->emission; }, [m](const Vec4& c) { m->emission = c; }, Vec4(end), duration);
}

Tween FxTweens::MaterialGlow(Material* m, float end, float duration) {
    return Tweens::To(
        m, [m] { return m->glow; }, [m](float v) { m->glow = v; }, end, duration);
}

Tween FxTweens::InnerGlow(HighlightEffect* h, float end, float duration) {
    // The renderers see the value when HighlightEffect::Apply next runs in its late update.
    return Tweens::To(
        h, [h] { return h->innerGlow; }, [h](float v) { h->innerGlow = v; }, end, duration);
}

Tween FxTweens::NoiseAmplitude(CameraNoise* n, float end, float duration) {
    return Tweens::To(
        n, [n] { return n->amplitudeGain; }, [n](float v) { n->amplitudeGain = v; }, end, duration);
}

Tween FxTweens::VignetteIntensity(PostProcessVolume* v, float end, float duration) {
    // The value shows only while the volume's vignette is active and its weight is above 0, as
    // ResolvePost skips it otherwise.
    return Tweens::To(
        v, [v] { return v->vignette.intensity; }, [v](float x) { v->vignette.intensity = x; }, end, duration);
}

Tween FxTweens::ChromaticAberration(PostProcessVolume* v, float end, float duration) {
    return Tweens::To(
        v, [v] { return v->chromaticAberration.intensity; },
        [v](float x) { v->chromaticAberration.intensity = x; }, end, duration);
}

Tween FxTweens::VolumeWeight(PostProcessVolume* v, float end, float duration) {
    // Fades all effects of the volume together. ResolvePost clamps the weight to 0..1, so an
    // overshooting ease adds nothing.
    return Tweens::To(
        v, [v] { return v->weight; }, [v](float x) { v->weight = x; }, end, duration);
}

}  // namespace engine
