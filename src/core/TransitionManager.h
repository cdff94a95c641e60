#pragma once
// Every scene change runs through the one fade overlay of the process.
#include <functional>

#include "core/TransitionCanvas.h"
#include "platform/scene/Object.h"

namespace vantro::SceneTransitionKit {

class TransitionManager {
public:
    // Runs one transition on the overlay (dropped while another runs).
    static void Play(std::function<void()> onFadeIn, std::function<bool()> waitForFadeOut,
                     std::function<void()> onFadeOut);
    // The overlay, created from TransitionSettings on first use (or after it was
    // destroyed) and kept across scene loads.
    static TransitionCanvas* GetTransitionCanvas();

    static inline engine::Ref<TransitionCanvas> transitionCanvas;
};

}  // namespace vantro::SceneTransitionKit
