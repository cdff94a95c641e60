#include "core/TransitionCanvas.h"

#include "core/TransitionManager.h"
#include "core/TransitionOverlaySystem.h"
#include "core/TransitionSettings.h"
#include "platform/math/Math.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Time.h"
#include "platform/time/Wait.h"

namespace vantro::SceneTransitionKit {

void TransitionCanvas::Awake() {
    engine::Runtime::Current()->GetOrAddSystem<TransitionOverlaySystem>().Add(this);
}

void TransitionCanvas::OnDestroy() {
    if (auto* s = engine::Runtime::Current()->GetSystem<TransitionOverlaySystem>()) s->Remove(this);
}

bool TransitionCanvas::IsBlockingInput() {
    const TransitionCanvas* c = TransitionManager::transitionCanvas.Get();
    return c && c->IsActiveAndEnabled() && c->canvasGroup.blocksRaycasts;
}

void TransitionCanvas::StartTransition(std::function<void()> onFadeIn, std::function<bool()> waitForFadeOut,
                                       std::function<void()> onFadeOut) {
    if (IsTransitionActive()) return;
    transition_ =
        StartRoutine(Transition(std::move(onFadeIn), std::move(waitForFadeOut), std::move(onFadeOut)));
}

engine::Task TransitionCanvas::FadeTo(float target) {
    while (canvasGroup.alpha != target) {
        const float fadeTime = TransitionSettings::FadeTime();
        const float step = fadeTime > 0.f ? engine::Time::deltaTime() / fadeTime : 1.f;
        canvasGroup.alpha = engine::math::MoveTowards(canvasGroup.alpha, target, step);
        co_await engine::NextFrame();
    }
}

engine::Task TransitionCanvas::Transition(std::function<void()> onFadeIn,
                                          std::function<bool()> waitForFadeOut,
                                          std::function<void()> onFadeOut) {
    canvasGroup.blocksRaycasts = true;
    if (TransitionSettings::TransitionEnabled()) co_await FadeTo(1.f);
    if (onFadeIn) onFadeIn();
    while (waitForFadeOut && !waitForFadeOut()) co_await engine::NextFrame();
    if (TransitionSettings::TransitionEnabled()) co_await FadeTo(0.f);
    if (onFadeOut) onFadeOut();
    canvasGroup.blocksRaycasts = false;
    transition_ = {};
}

}  // namespace vantro::SceneTransitionKit
