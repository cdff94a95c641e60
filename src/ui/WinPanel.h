#pragma once
// Opens on EventManager::showWinPanel; its next button loads the next level once.
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Button;
}

class WinPanel : public engine::Behaviour {
public:
    static constexpr float kOpenSeconds = 0.3f;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::GameObject> panelWrapper;
    bool buttonClicked = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Open();
    void Close();
    void NextButtonClicked();
};
