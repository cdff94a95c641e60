#pragma once
// The rocket launch area: once all three rocket parts are won, hold still in
// it and the workers and the player run to the rocket, which then flies to the
// next planet. Once per scene; switched off on a planet already left behind.
#include "base/economy/HoldToFillArea.h"
#include "platform/scene/Event.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class PlanetFlightTriggerAreaController : public HoldToFillArea {
public:
    PlanetFlightTriggerAreaController() : HoldToFillArea(false) {}

    engine::Ref<engine::Transform> rocketTransform;

    void Start() override;
    void ImageFilled() override;
    void DelayRocketFly();

protected:
    bool CanEnter() override;

private:
    engine::Task StartCheck();
    void SwitchTriggerOff();
};
