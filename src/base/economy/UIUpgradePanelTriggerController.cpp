/*
 * Opens the upgrade or the weapon panel when the gauge is full, and keeps the area's sign in step
 * with what is on offer. openPanelType picks both the panel and the check that counts for the
 * sign. Two events work the sign from outside: one handler can only start the pulse and the other
 * can only stop it. Opening the panel stops the pulse as well.
 */
#include "base/economy/UIUpgradePanelTriggerController.h"

#include "base/economy/SignPulse.h"
#include "core/EventManager.h"
#include "core/Haptic.h"
#include "platform/math/Math.h"
#include "platform/scene/Transform.h"
#include "platform/ui/FloatingJoystick.h"
#include "ui/PlayerUpgradePanelManager.h"
#include "ui/PlayerWeaponPanelManager.h"

void UIUpgradePanelTriggerController::Awake() {
    // The resting scale has to be read before the check below, which may start the pulse at once.
    if (engine::Transform* sign = canvasTransform.Get()) canvasScaleHolder = sign->localScale();
    PlayCanvasTweenAfterCheck();
}

void UIUpgradePanelTriggerController::OnEnable() {
    EventManager::OnCheckTriggerAreaFeedbackTweenCanPlay.Add(
        this, &UIUpgradePanelTriggerController::ControlTheFeedbackTween);
    EventManager::OnPlayCanvasTweenAfterCheck.Add(
        this, &UIUpgradePanelTriggerController::PlayCanvasTweenAfterCheck);
}

void UIUpgradePanelTriggerController::OnDisable() {
    EventManager::OnCheckTriggerAreaFeedbackTweenCanPlay.Remove(
        this, &UIUpgradePanelTriggerController::ControlTheFeedbackTween);
    EventManager::OnPlayCanvasTweenAfterCheck.Remove(
        this, &UIUpgradePanelTriggerController::PlayCanvasTweenAfterCheck);
}

bool UIUpgradePanelTriggerController::ReadyToAct() {
    const engine::FloatingJoystick* stick = joystick.Get();
    if (!stick) return true;
    const engine::Vec2 d = stick->Direction();
    return d.x * d.x + d.y * d.y < 1e-10f;
}

void UIUpgradePanelTriggerController::ImageFilled() {
    if (isFilledComplete) return;
    // Stays set until OnLeft, so the panel does not open again while the player remains in the
    // area.
    isFilledComplete = true;
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    StopCanvasTween();
    if (openPanelType == OpenPanelType::PLAYER_WEPAONS)
        PlayerWeaponPanelManager::Instance()->OpenPlayerWeaponUpgradePanel();
    else
        PlayerUpgradePanelManager::Instance()->OpenPlayerUpgradePanel();
}

// One affordable upgrade out of the four is enough, and the loop stops at the first one found.
bool UIUpgradePanelTriggerController::CheckCanTweenPlayForUpgrade() {
    PlayerUpgradePanelManager* panel = PlayerUpgradePanelManager::Instance();
    for (PlayerIncrementalType type : {PlayerIncrementalType::FUEL, PlayerIncrementalType::ARMOR,
                                       PlayerIncrementalType::INCOME, PlayerIncrementalType::SPEED})
        if (panel->CheckEnoughMoney(type)) return true;
    return false;
}

bool UIUpgradePanelTriggerController::CheckCanTweenPlayForWeapon() {
    return PlayerWeaponPanelManager::Instance()->CheckAreThereAnyBoughtWeapon();
}

// Starts the pulse but never stops it. The upgrade check runs before the panel type is looked at,
// so a weapon area also needs PlayerUpgradePanelManager to exist.
void UIUpgradePanelTriggerController::PlayCanvasTweenAfterCheck() {
    const bool upgrade = CheckCanTweenPlayForUpgrade();
    if ((upgrade && openPanelType == OpenPanelType::PLAYER_INCREMENTALS) ||
        (CheckCanTweenPlayForWeapon() && openPanelType == OpenPanelType::PLAYER_WEPAONS))
        PlayCanvasTween();
}

// The reverse of PlayCanvasTweenAfterCheck: it stops the pulse when this area's own check fails
// and otherwise leaves the sign as it is.
void UIUpgradePanelTriggerController::ControlTheFeedbackTween() {
    const bool upgrade = CheckCanTweenPlayForUpgrade();
    if ((!upgrade && openPanelType == OpenPanelType::PLAYER_INCREMENTALS) ||
        (!CheckCanTweenPlayForWeapon() && openPanelType == OpenPanelType::PLAYER_WEPAONS))
        StopCanvasTween();
}

void UIUpgradePanelTriggerController::PlayCanvasTween() {
    SignPulse::Play(canvasTween, canvasTransform.Get(), canvasScaleHolder, canvasScaleUpIncreaseValue,
                    canvasScaleUpDuration);
}

void UIUpgradePanelTriggerController::StopCanvasTween() {
    SignPulse::Stop(canvasTween, canvasTransform.Get(), canvasScaleHolder);
}
