#include "core/TransitionSettings.h"

#include <cmath>

#include "core/GameSettings.h"
#include "core/TransitionCanvas.h"

namespace vantro::SceneTransitionKit {

TransitionSettings::TransitionSettings() {
    transitionCanvas = [] {
        engine::GameObject* go = engine::GameObject::Create("TransitionCanvas");
        go->AddComponent<vantro::SceneTransitionKit::TransitionCanvas>();
        return go;
    };
}

float TransitionSettings::FadeTime() {
    return GameSettings::GetInstance()->transitionFadeTime;
}

bool TransitionSettings::TransitionEnabled() {
    return std::fabs(FadeTime()) >= 1.121e-44f;
}

}  // namespace vantro::SceneTransitionKit
