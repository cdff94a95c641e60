/*
 * Turns the carried pieces into money when the gauge fills, and pulses the area's sign to invite
 * the sale. ImageFilled first moves the tutorial on, then pays for GameData.MeteorParts, sets it
 * to zero and raises an event that makes the upgrade and weapon areas check their own signs again.
 * The pulse starts in Awake or on OnCollectedMeteorParts and is stopped by the sale.
 */
#include "base/economy/TriggerSellAreaController.h"

#include "base/economy/SignPulse.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/Money.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "survivor/CoinEffectManager.h"
#include "survivor/CoinRewards.h"
#include "survivor/MeteorBarText.h"
#include "ui/TutorialInfoManager.h"
#include "ui/GameSounds.h"

namespace {
// A step with no saved entry counts as not complete.
bool StepComplete(GameData& data, TutorialInfoType type) {
    const TutorialSaveSettings* step = data.FindTutorial(LevelType::BASE, type);
    return step && step->IsMissionComplete;
}
}  // namespace

void TriggerSellAreaController::Awake() {
    if (!coinStartPosTransform) {
        engine::SceneManager* scenes = engine::detail::CurrentScenes();
        if (scenes)
            scenes->ForEachObject([&](engine::GameObject& g) {
                if (g.CompareTag("PlayerCoinStart")) {
                    coinStartPosTransform = g.transform();
                    return false;
                }
                return true;
            });
    }
    // Read before the pulse can start, because the sign's scale is moving from then on and both
    // Play and Stop are handed this resting value.
    if (engine::Transform* sign = canvasTransform.Get()) canvasScaleHolder = sign->localScale();
    GameData* data = vantro::GlobalData::GameData();
    if (data && data->MeteorParts > 0) PlayCanvasTween();
}

void TriggerSellAreaController::OnEnable() {
    EventManager::OnCollectedMeteorParts.Add(this, &TriggerSellAreaController::PlayCanvasTween);
}

void TriggerSellAreaController::OnDisable() {
    EventManager::OnCollectedMeteorParts.Remove(this, &TriggerSellAreaController::PlayCanvasTween);
}

void TriggerSellAreaController::ImageFilled() {
    GameData* data = vantro::GlobalData::GameData();
    if (!data) return;
    // The tutorial moves on at every full gauge, even with nothing to sell.
    if (!StepComplete(*data, TutorialInfoType::SELL_HUNTED_ALIEN_STARS) &&
        StepComplete(*data, TutorialInfoType::JUMP_INTO_SPACE)) {
        TutorialInfoManager* tutorials = TutorialInfoManager::Instance();
        tutorials->CloseSelectedTutorial();
        tutorials->RunOneOfTutorials(TutorialInfoType::UPGRADE_FUEL_AND_GEAR);
    }
    // The flag blocks a second payout until OnLeft clears it. With nothing to sell it stays unset,
    // so an empty visit does not use up the sale.
    if (isFilledComplete || data->MeteorParts <= 0) return;
    isFilledComplete = true;
    StopCanvasTween();
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    GameSounds::Play(Sfx::SellCoins);
    CoinRewards::Instance()->CountCoins();

    const GameDataPlayerIncrementalLevelStruct* income = data->FindIncremental(PlayerIncrementalType::INCOME);
    // A missing INCOME entry counts as a value of 0. With a value of 1.5 and 7 pieces, earn is
    // 10.5: the money rises by 10.5 while the coin effect is given the whole number 10.
    const float value = income ? income->Value : 0.f;
    const float earn = value * static_cast<float>(data->MeteorParts);
    engine::Transform* from = coinStartPosTransform.Get();
    engine::Transform* to = coinEndPosTransform.Get();
    // An unset end of the coin flight falls back to the area's own position.
    const engine::Vec3 start = from ? from->position() : transform()->position();
    const engine::Vec3 end = to ? to->position() : transform()->position();
    CoinEffectManager::Instance()->PlayCoinJumpEffect(start, end, 0.25f, 1.5f, static_cast<int>(earn));
    vantro::MoneyKit::Money::IncreaseMoney(earn, "meteor_income");

    // Kept before the count is cleared, so that the bar text can run down from it, for example
    // from 7 to 0 in 0.75 seconds.
    const int carried = data->MeteorParts;
    data->MeteorParts = 0;
    // A countdown still running from an earlier sale would write to the same text as the new one.
    if (counterTween_.IsActive()) counterTween_.Kill();
    counterTween_ = engine::Tweens::Float(this, static_cast<float>(carried), 0.f, 0.75f,
                                          [](float v) { MeteorBarText::Instance()->WriteText(v); });
    // Raised after the money is added, so that UIUpgradePanelTriggerController decides on its
    // signs with the new balance.
    EventManager::OnPlayCanvasTweenAfterCheck.Raise();
}

void TriggerSellAreaController::PlayCanvasTween() {
    SignPulse::Play(canvasTween, canvasTransform.Get(), canvasScaleHolder, canvasScaleUpIncreaseValue,
                    canvasScaleUpDuration);
}

void TriggerSellAreaController::StopCanvasTween() {
    SignPulse::Stop(canvasTween, canvasTransform.Get(), canvasScaleHolder);
}
