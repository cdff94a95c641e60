#pragma once
// Tween shorthands for UI elements, on the generic tween API. The element is
// the tween's target, so the tween dies with it and Tweens::Kill(element)
// stops it. Options chain as usual (SetEase, SetUpdate(UpdateMode::Unscaled)...).
#include "platform/tween/Tweens.h"

namespace engine {

class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

class UiTweens {
public:
    // Colour of an image or a text (alpha included), or only its alpha.
    static Tween Color(Graphic* graphic, const engine::Color& end, float duration);
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    static Tween Fill(Image* image, float fillAmount, float duration);
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    static Tween AnchorPos(RectTransform* rect, const Vec2& end, float duration);
    static Tween AnchorPosX(RectTransform* rect, float end, float duration);
    static Tween AnchorPosY(RectTransform* rect, float end, float duration);
    static Tween SizeDelta(RectTransform* rect, const Vec2& end, float duration);
};

}  // namespace engine
