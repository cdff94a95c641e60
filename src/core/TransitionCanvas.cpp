/*
 * Fades one CanvasGroup in and out around a scene change. StartTransition launches the Transition
 * coroutine, which awaits FadeTo for each half and runs the callbacks in between; transition_
 * holds that routine and is what turns a second request away.
 */
#include "core/TransitionCanvas.h"

#include "core/TransitionManager.h"
#include "core/TransitionSettings.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"

namespace vantro::SceneTransitionKit {

void TransitionCanvas::Awake() {
    // A group assigned beforehand is kept as it is; only one added here is made clear and open to
    // input.
    if (canvasGroup) return;
    engine::CanvasGroup* group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) {
        group = gameObject()->AddComponent<engine::CanvasGroup>();
        group->alpha = 0.f;
        group->blocksRaycasts = false;
    }
    canvasGroup.Reset(group);
}

bool TransitionCanvas::IsBlockingInput() {
    const TransitionCanvas* c = TransitionManager::transitionCanvas.Get();
    return c && c->IsActiveAndEnabled() && c->canvasGroup && c->canvasGroup->blocksRaycasts;
}

void TransitionCanvas::StartTransition(std::function<void()> onFadeIn, std::function<bool()> waitForFadeOut,
                                       std::function<void()> onFadeOut) {
    if (IsTransitionActive()) return;
    transition_ =
        StartRoutine(Transition(std::move(onFadeIn), std::move(waitForFadeOut), std::move(onFadeOut)));
}

void TransitionCanvas::SetBlocking(bool block) {
    if (canvasGroup) canvasGroup->blocksRaycasts = block;
}

engine::Task TransitionCanvas::FadeTo(float target) {
    // MoveTowards does not overshoot, so alpha lands exactly on target and the exact comparison
    // ends the loop.
    while (canvasGroup && canvasGroup->alpha != target) {
        const float fadeTime = TransitionSettings::FadeTime();
        // A fade time of 0.5 and a frame of 0.02 seconds give steps of 0.04, about 25 frames. A
        // time of zero or less jumps in one step.
        const float step = fadeTime > 0.f ? engine::Time::deltaTime() / fadeTime : 1.f;
        canvasGroup->alpha = engine::math::MoveTowards(canvasGroup->alpha, target, step);
        co_await engine::NextFrame();
    }
}

engine::Task TransitionCanvas::Transition(std::function<void()> onFadeIn,
                                          std::function<bool()> waitForFadeOut,
                                          std::function<void()> onFadeOut) {
    SetBlocking(true);
    if (TransitionSettings::TransitionEnabled()) co_await FadeTo(1.f);
    if (onFadeIn) onFadeIn();
    while (waitForFadeOut && !waitForFadeOut()) co_await engine::NextFrame();
    if (TransitionSettings::TransitionEnabled()) co_await FadeTo(0.f);
    if (onFadeOut) onFadeOut();
    SetBlocking(false);
    transition_ = {};
}

}  // namespace vantro::SceneTransitionKit
