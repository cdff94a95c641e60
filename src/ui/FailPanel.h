/*
 * Declares a behaviour that stays apart from the object it shows: Open and Close switch only
 * panelWrapper, while enabling or disabling the behaviour itself controls the event subscription.
 */
#pragma once
// Opens on EventManager::showFailPanel; its retry button reloads the level once.
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Button;
}

class FailPanel : public engine::Behaviour {
public:
    static constexpr float kOpenSeconds = 0.3f;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::GameObject> panelWrapper;
    bool buttonClicked = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Open();
    void Close();
    void RetryButtonClicked();
};
