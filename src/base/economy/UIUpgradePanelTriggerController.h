#pragma once
// The upgrade and weapon panel areas: hold still in one and, once the player
// has let go of the joystick, its panel opens. The sign pulses while something
// there is affordable.
#include "base/economy/HoldToFillArea.h"
#include "core/GameEnums.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class FloatingJoystick;
class Transform;
}  // namespace engine

class UIUpgradePanelTriggerController : public HoldToFillArea {
public:
    UIUpgradePanelTriggerController() : HoldToFillArea(false) {}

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
