#pragma once
// The fade overlay that covers every scene change. It survives scene loads and
// runs at most one transition at a time:
//   block input -> fade to opaque -> onFadeIn -> wait for the predicate
//   (checked every frame, first in the frame of onFadeIn) -> fade to clear
//   -> onFadeOut -> stop blocking.
// With the fade disabled (fade time about 0) both callbacks run without a fade.
// The overlay is a screen canvas above every other one; while its group
// blocks raycasts, every press lands on it and nothing beneath reacts.
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Task.h"
#include "platform/ui/CanvasGroup.h"

namespace vantro::SceneTransitionKit {

class TransitionCanvas : public engine::Behaviour {
public:
    // The overlay's group: its alpha and input blocking are what a transition drives.
    // The group on the same object when left empty.
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Sorting order of the overlay's canvas: above every panel.
    static constexpr int kSortingOrder = 30000;

    bool IsTransitionActive() const { return transition_.IsRunning(); }

    // Starts a transition unless one is running (then the request is dropped).
    void StartTransition(std::function<void()> onFadeIn, std::function<bool()> waitForFadeOut,
                         std::function<void()> onFadeOut);

    // Whether the live overlay of the running runtime blocks input now.
    static bool IsBlockingInput();

    void Awake() override;

private:
    engine::Task Transition(std::function<void()> onFadeIn, std::function<bool()> waitForFadeOut,
                            std::function<void()> onFadeOut);
    engine::Task FadeTo(float target);
    void SetBlocking(bool block);

    engine::Routine transition_;
};

}  // namespace vantro::SceneTransitionKit
