/*
 * Shows the one bag model that matches the fuel upgrade level and bobs the bag up and down until
 * told to stop. Awake picks the model first and then starts the bob, which moves this object and
 * so carries whichever model is a child of it.
 */
#include "base/player/BaseLevelFlightBagController.h"

#include <algorithm>

#include "base/player/PlayerBaseLevelSkinController.h"
#include "core/LevelManager.h"
#include "platform/tween/Tweens.h"

void BaseLevelFlightBagController::Awake() {
    SetTheBagWithIndex();
    StartFlySimulationTween();
}

void BaseLevelFlightBagController::SetTheBagWithIndex() {
    // With no bags the upper clamp bound below would be -1, under the lower bound of 0.
    if (bagList.empty()) return;
    const int fuel = PlayerBaseLevelSkinController::UpgradeLevel(PlayerIncrementalType::FUEL);
    // Steps past the end keep the last model: step 5 with three bags gives index 2.
    const int step =
        std::clamp(PlayerBaseLevelSkinController::StepFor(
                       fuel, PlayerBaseLevelSkinController::Instance()->SkinChangeThresholdCount),
                   0, static_cast<int>(bagList.size()) - 1);
    for (auto& bag : bagList)
        if (engine::GameObject* b = bag.Get()) b->SetActive(false);
    if (engine::GameObject* b = bagList[static_cast<size_t>(step)].Get()) b->SetActive(true);
}

// With the default values the bag rises to 0.08 in 0.9 seconds and sinks back in another 0.9,
// without end.
void BaseLevelFlightBagController::StartFlySimulationTween() {
    flySimulationSeq = engine::Tweens::MoveLocalY(transform(), tweenMoveHeightValue, tweenDuration)
                           .SetEase(engine::Ease::InOutSine)
                           .SetLoops(-1, engine::LoopType::Yoyo);
}

void BaseLevelFlightBagController::StopFlySimulationTween() {
    // The endless bob must go first, or it would keep writing the same height the settling tween
    // is bringing to 0.
    flySimulationSeq.Kill();
    engine::Tweens::MoveLocalY(transform(), 0.f, 0.25f);
}
