/*
 * Animates UI properties by handing the tween engine a target, a getter, a setter, an end value
 * and a duration. The lambdas hold the raw element pointer, which works because that same element
 * is the tween's target. Rect properties are written through their setters; colours, alphas and
 * fill amounts are plain fields.
 */
#include "platform/ui/UiTweens.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Tween UiTweens::Color(Graphic* g, const engine::Color& end, float duration) {
    return Tweens::To(
        g, [g] { return g->color; }, [g](const Vec4& c) { g->color = c; }, Vec4(end), duration);
}

Tween UiTweens::Fade(Graphic* g, float alpha, float duration) {
    // Reads and writes the whole colour but drives its alpha alone, so the tint stays as it was.
    return Tweens::ToAlpha(
        g, [g] { return g->color; }, [g](const Vec4& c) { g->color = c; }, alpha, duration);
}

Tween UiTweens::Fill(Image* image, float fillAmount, float duration) {
    return Tweens::To(
        image, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, fillAmount,
        duration);
}

Tween UiTweens::Fade(CanvasGroup* group, float alpha, float duration) {
    return Tweens::To(
        group, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, alpha, duration);
}

Tween UiTweens::AnchorPos(RectTransform* r, const Vec2& end, float duration) {
    return Tweens::To(
        r, [r] { return r->anchoredPosition(); }, [r](const Vec2& v) { r->SetAnchoredPosition(v); }, end,
        duration);
}

Tween UiTweens::AnchorPosX(RectTransform* r, float end, float duration) {
    return Tweens::To(
        r, [r] { return r->anchoredPosition().x; },
        [r](float v) {
            // y is read back at each step, not captured at the start, so an AnchorPosY tween can
            // run alongside: if that one has reached 30, this step writes {v, 30}.
            r->SetAnchoredPosition({v, r->anchoredPosition().y});
        },
        end, duration);
}

Tween UiTweens::AnchorPosY(RectTransform* r, float end, float duration) {
    return Tweens::To(
        r, [r] { return r->anchoredPosition().y; },
        [r](float v) {
            r->SetAnchoredPosition({r->anchoredPosition().x, v});
        },
        end, duration);
}

Tween UiTweens::SizeDelta(RectTransform* r, const Vec2& end, float duration) {
    return Tweens::To(
        r, [r] { return r->sizeDelta(); }, [r](const Vec2& v) { r->SetSizeDelta(v); }, end, duration);
}

}  // namespace engine
