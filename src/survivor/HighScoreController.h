#pragma once
// A world-space marker at the best height reached so far; it drifts sideways
// after the player and stays at its height. Shown only above 25 m.
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Text;
}

class HighScoreController : public engine::Behaviour {
public:
    static constexpr float kMinShownHeight = 25.f;

    engine::Ref<engine::GameObject> highScorePanel;
    engine::Ref<engine::Text> highScoreText;
    bool _isPanelOpen = false;
    engine::Ref<engine::Transform> _player;

    void Start() override;
    void FixedUpdate() override;
    void SetHighScoreTexts();
};
