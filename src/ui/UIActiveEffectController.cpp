/*
 * Scales a UI element in and out. Awake stores the authored scale in _scaleHolder and sets the
 * opening pose, and later tweens return to that scale. An ordinary element waits at zero for
 * OnSetUIActiveType; the player panel starts with its own multiplied scale and a raised position,
 * and ReducePanel settles it after a delay.
 */
#include "ui/UIActiveEffectController.h"

#include "core/EventManager.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "ui/ComfortSettings.h"

using engine::Tweens;
using engine::Vec3;

void UIActiveEffectController::Awake() {
    engine::Transform* t = transform();
    // Must be read before the scale is changed below, or the opening pose would become the size to
    // return to.
    _scaleHolder = t->localScale();
    if (isPlayerPanel) {
        for (auto& b : bars)
            if (engine::GameObject* g = b.Get()) g->SetActive(false);
        t->SetLocalScale(_scaleHolder * playerPanelGrowUpMultiplier);
        t->SetLocalPosition(t->localPosition() + Vec3(0.f, kPlayerPanelRise, 0.f));
    } else {
        t->SetLocalScale(Vec3(0.f));
    }
}

void UIActiveEffectController::OnEnable() {
    EventManager::OnSetUIActiveType.Add(this, &UIActiveEffectController::SetActiveType);
}

void UIActiveEffectController::OnDisable() {
    EventManager::OnSetUIActiveType.Remove(this, &UIActiveEffectController::SetActiveType);
}

void UIActiveEffectController::Start() {
    if (!isPlayerPanel) return;
    Invoke(&UIActiveEffectController::ReducePanel, playerPanelReduceInterval);
}

void UIActiveEffectController::ReducePanel() {
    if (once) return;
    once = true;
    for (auto& b : bars)
        if (engine::GameObject* g = b.Get()) g->SetActive(true);
    engine::Transform* t = transform();
    const float seconds = ComfortSettings::TweenSeconds(playerPanelReduceDuration);
    const engine::Ease ease = ComfortSettings::PunchAllowed() ? engine::Ease::OutBack : engine::Ease::OutQuad;
    Tweens::Scale(t, _scaleHolder, seconds).SetEase(ease);
    // The panel comes to rest at its parent's local origin.
    Tweens::MoveLocal(t, Vec3(0.f), seconds).SetEase(ease);
}

void UIActiveEffectController::SetActiveType(bool activeType) {
    // The player panel's entrance belongs to ReducePanel, so only a hide request gets past this
    // line.
    if (isPlayerPanel && activeType) return;
    Tweens::Scale(transform(), activeType ? _scaleHolder : Vec3(0.f),
                  ComfortSettings::TweenSeconds(kToggleSeconds));
}
