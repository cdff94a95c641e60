/*
 * Supplies the template that builds the fade overlay and the timing rules of the fade. The
 * constructor only stores the builder; the canvas, its group, the image and the TransitionCanvas
 * come into being when the template is instantiated.
 */
#include "core/TransitionSettings.h"

#include <cmath>

#include "core/GameSettings.h"
#include "core/TransitionCanvas.h"
#include "platform/ui/UiFactory.h"

namespace vantro::SceneTransitionKit {

TransitionSettings::TransitionSettings() {
    // A screen canvas over everything: a full-screen image under a group that
    // starts clear and lets input through.
    transitionCanvas = [] {
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas(
            "TransitionCanvas", vantro::SceneTransitionKit::TransitionCanvas::kSortingOrder);
        engine::GameObject* go = canvas->gameObject();
        auto* group = go->AddComponent<engine::CanvasGroup>();
        group->alpha = 0.f;
        group->blocksRaycasts = false;
        // The colour is read when the overlay is built, so a later change of overlayColor does not
        // reach this image.
        engine::Image* fade = engine::UiFactory::CreateImage("Fade", go->transform(), nullptr,
                                                             TransitionSettings::GetInstance()->overlayColor);
        fade->rectTransform()->Stretch();
        auto* overlay = go->AddComponent<vantro::SceneTransitionKit::TransitionCanvas>();
        overlay->canvasGroup.Reset(group);
        return go;
    };
}

float TransitionSettings::FadeTime() {
    return GameSettings::GetInstance()->transitionFadeTime;
}

bool TransitionSettings::TransitionEnabled() {
    // A negative fade time counts as enabled; FadeTo then jumps to its target in one step.
    return std::fabs(FadeTime()) >= 1.121e-44f;
}

}  // namespace vantro::SceneTransitionKit
