/*
 * Eases a control's tint and scale towards the look of its current state. Pointer events only
 * change the pressed flag; Update moves the look a step per frame, while enabling and disabling
 * set it at once.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/scene/Time.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    auto* self = const_cast<Selectable*>(this);
    RectTransform* r = self->rectTransform();
    return !r || r->interactableInHierarchy();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Selectable::OnEnable() {
    ApplyLook(true);
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyLook(true);
}

void Selectable::Update() {
    ApplyLook(false);
}

void Selectable::ApplyLook(bool instant) {
    const bool on = IsInteractable();
    // Dropped before the targets are chosen, so a control disabled mid-press does not look pressed
    // when it is enabled again.
    if (!on) pressed_ = false;
    const Color target = !on ? disabledColor : pressed_ ? pressedColor : normalColor;
    const float targetScale = pressed_ ? pressedScale : 1.f;
    const float step =
        instant || fadeDuration <= 0.f ? 1.f : std::min(1.f, Time::unscaledDeltaTime() / fadeDuration);
    // Closes a share of the remaining gap: a 0.016 s frame with a 0.08 s fade closes a fifth of
    // it.
    tint_ += (target - tint_) * step;
    scale_ += (targetScale - scale_) * step;
    // The easing only nears its target, so the last sliver is snapped.
    if (glm::length(target - tint_) < 1e-3f) tint_ = target;
    if (std::abs(targetScale - scale_) < 1e-4f) scale_ = targetScale;
    if (RectTransform* r = rectTransform()) {
        r->SetSubtreeTint(tint_);
        r->SetVisualScale(scale_);
    }
}

}  // namespace engine
