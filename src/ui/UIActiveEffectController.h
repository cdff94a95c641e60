#pragma once
// Put on a HUD panel: it shrinks away when the HUD is switched off and grows
// back when it is switched on (OnSetUIActiveType). The player's own panel
// instead starts large and high and settles into place once, after a pause.
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

class UIActiveEffectController : public engine::Behaviour {
public:
    static constexpr float kToggleSeconds = 0.25f;
    static constexpr float kPlayerPanelRise = 1750.f;

    bool isPlayerPanel = false;
    float playerPanelGrowUpMultiplier = 1.6f;
    float playerPanelReduceDuration = 0.6f;
    float playerPanelReduceInterval = 0.5f;
    std::vector<engine::Ref<engine::GameObject>> bars;
    engine::Vec3 _scaleHolder{1.f};
    bool once = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void SetActiveType(bool activeType);
    void ReducePanel();
};
