#pragma once
// Tween shorthands for the looks: material colour and glow, the highlight
// flash, the camera shake gain and the post-processing values. Each tween's
// target is the object it changes, so it dies quietly with it and
// Tweens::Kill(thatObject) stops it. Options chain as usual:
//   FxTweens::InnerGlow(hl, 3.f, 0.25f).OnComplete([hl] { FxTweens::InnerGlow(hl, 0.f, 0.1f).SetDelay(0.25f);
//   });
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace engine {

class Material;
class HighlightEffect;
class CameraNoise;
class PostProcessVolume;

class FxTweens {
public:
    static Tween MaterialColor(Material* m, const Color& end, float duration);
    static Tween MaterialAlpha(Material* m, float endAlpha, float duration);
    static Tween MaterialEmission(Material* m, const Color& end, float duration);
    static Tween MaterialGlow(Material* m, float end, float duration);
    static Tween InnerGlow(HighlightEffect* h, float end, float duration);
    static Tween NoiseAmplitude(CameraNoise* n, float end, float duration);
    static Tween VignetteIntensity(PostProcessVolume* v, float end, float duration);
    static Tween ChromaticAberration(PostProcessVolume* v, float end, float duration);
    static Tween VolumeWeight(PostProcessVolume* v, float end, float duration);
};

}  // namespace engine
