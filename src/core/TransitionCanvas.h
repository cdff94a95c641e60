#pragma once
// The fade overlay that covers every scene change. It survives scene loads and
// runs at most one transition at a time:
//   block input -> fade to opaque -> onFadeIn -> wait for the predicate
//   (checked every frame, first in the frame of onFadeIn) -> fade to clear
//   -> onFadeOut -> stop blocking.
// With the fade disabled (fade time about 0) both callbacks run without a fade.
// While it blocks, the overlay takes every pointer press: the UI must not
// deliver one to what lies beneath (IsBlockingInput()).
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"
#include "platform/time/Task.h"

namespace vantro::SceneTransitionKit {

// The overlay's group: opacity and whether it swallows input.
struct TransitionCanvasGroup {
    float alpha = 0.f;
    bool blocksRaycasts = false;
};

class TransitionCanvas : public engine::Behaviour {
public:
    TransitionCanvasGroup canvasGroup;

    bool IsTransitionActive() const { return transition_.IsRunning(); }

    // Starts a transition unless one is running (then the request is dropped).
    void StartTransition(std::function<void()> onFadeIn, std::function<bool()> waitForFadeOut,
                         std::function<void()> onFadeOut);

    // Whether the live overlay of the running runtime blocks input now.
    static bool IsBlockingInput();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task Transition(std::function<void()> onFadeIn, std::function<bool()> waitForFadeOut,
                            std::function<void()> onFadeOut);
    engine::Task FadeTo(float target);

    engine::Routine transition_;
};

}  // namespace vantro::SceneTransitionKit
