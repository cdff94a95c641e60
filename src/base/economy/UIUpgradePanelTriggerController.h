#pragma once
// The upgrade and weapon panel areas: hold still in one and, once the player
// has let go of the joystick, its panel opens. The sign pulses while something
// there is affordable.
//
// The panels hook in through the static events below (their managers add
// handlers while enabled); with no panel in the scene, nothing is affordable
// and opening does nothing.
#include "base/economy/HoldToFillArea.h"
#include "core/GameEnums.h"
#include "platform/math/Math.h"
#include "platform/scene/Event.h"
#include "platform/tween/Tween.h"

namespace engine {
class FloatingJoystick;
class Transform;
}  // namespace engine

class UIUpgradePanelTriggerController : public HoldToFillArea {
public:
    UIUpgradePanelTriggerController() : HoldToFillArea(false) {}

    // The upgrade panel's money check for one upgrade, and its opening.
    static inline engine::Event<bool(PlayerIncrementalType)> CheckEnoughMoney;
    static inline engine::Event<> OpenPlayerUpgradePanel;
    // The weapon panel's check (some weapon can be bought or upgraded) and its opening.
    static inline engine::Event<bool()> CheckAreThereAnyBoughtWeapon;
    static inline engine::Event<> OpenPlayerWeaponUpgradePanel;

    OpenPanelType openPanelType = OpenPanelType::PLAYER_INCREMENTALS;
    engine::Ref<engine::Transform> canvasTransform;
    float canvasScaleUpIncreaseValue = 0.15f;
    float canvasScaleUpDuration = 0.5f;
    engine::Vec3 canvasScaleHolder{1.f};
    engine::Tween canvasTween;
    // The in-game panel's joystick: the panel opens only once it is let go.
    engine::Ref<engine::FloatingJoystick> joystick;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ImageFilled() override;
    void PlayCanvasTween();
    void StopCanvasTween();
    bool CheckCanTweenPlayForUpgrade();
    bool CheckCanTweenPlayForWeapon();
    void ControlTheFeedbackTween();
    void PlayCanvasTweenAfterCheck();

protected:
    void OnLeft() override { isFilledComplete = false; }
    bool WaitsBeforeActing() const override { return true; }
    bool ReadyToAct() override;
};
