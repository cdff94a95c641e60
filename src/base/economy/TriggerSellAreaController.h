#pragma once
// The sell area: the player holds still in it until its gauge is full, and
// every carried piece (GameData.MeteorParts) is paid out at the current INCOME
// upgrade value. One sale per visit: the player leaves and comes back to sell
// again. Its sign pulses from a collection (or from creation when pieces are
// carried) until a sale.
#include "base/economy/HoldToFillArea.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class Transform;
}

class TriggerSellAreaController : public HoldToFillArea {
public:
    TriggerSellAreaController() : HoldToFillArea(true) {}

    // Found at creation: the object tagged "PlayerCoinStart".
    engine::Ref<engine::Transform> coinStartPosTransform;
    engine::Ref<engine::Transform> coinEndPosTransform;
    engine::Ref<engine::Transform> canvasTransform;
    float canvasScaleUpIncreaseValue = 0.15f;
    float canvasScaleUpDuration = 0.5f;
    engine::Vec3 canvasScaleHolder{1.f};
    engine::Tween canvasTween;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ImageFilled() override;
    void PlayCanvasTween();
    void StopCanvasTween();

protected:
    void OnLeft() override { isFilledComplete = false; }

private:
    engine::Tween counterTween_;
};
