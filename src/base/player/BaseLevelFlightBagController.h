#pragma once
// The flight bag on the player's back: the model of the current fuel step and its idle bob.
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

class BaseLevelFlightBagController : public MonoSingleton<BaseLevelFlightBagController> {
public:
    std::vector<engine::Ref<engine::GameObject>> bagList;
    float tweenDuration = 0.9f;
    float tweenMoveHeightValue = 0.08f;
    engine::Tween flySimulationSeq;

    void Awake() override;
    void SetTheBagWithIndex();
    void StartFlySimulationTween();
    void StopFlySimulationTween();
};
