/*
 * Hands each transition request to a single overlay that is built on demand. Play gets the overlay
 * from GetTransitionCanvas, which returns the remembered one or instantiates the template, and the
 * canvas itself decides whether the request runs.
 */
#include "core/TransitionManager.h"

#include "core/TransitionSettings.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace vantro::SceneTransitionKit {

TransitionCanvas* TransitionManager::GetTransitionCanvas() {
    if (TransitionCanvas* c = transitionCanvas.Get()) return c;
    engine::GameObject* go = engine::Instantiate(TransitionSettings::TransitionCanvas());
    TransitionCanvas* canvas = go ? go->GetComponentInChildren<TransitionCanvas>(true) : nullptr;
    if (!canvas) {
        // A template without the component still has to fade: give it one.
        engine::Log::Error("TransitionSettings: the overlay template has no TransitionCanvas; adding one");
        // Two cases meet here: the template gave no object at all, or an object without the
        // component.
        if (!go) go = engine::GameObject::Create("TransitionCanvas");
        canvas = go->AddComponent<TransitionCanvas>();
    }
    // Applied to the instantiated root, since the component may sit on a child.
    engine::DontDestroyOnLoad(go);
    transitionCanvas.Reset(canvas);
    return canvas;
}

void TransitionManager::Play(std::function<void()> onFadeIn, std::function<bool()> waitForFadeOut,
                             std::function<void()> onFadeOut) {
    GetTransitionCanvas()->StartTransition(std::move(onFadeIn), std::move(waitForFadeOut),
                                           std::move(onFadeOut));
}

}  // namespace vantro::SceneTransitionKit
