#pragma once
// The jump area: hold still in it and the player lifts off into space; two
// seconds into the flight the survivor level loads. Once per scene.
#include "base/economy/HoldToFillArea.h"
#include "core/GameEnums.h"
#include "platform/tween/Sequence.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class TriggerCheckAreaController : public HoldToFillArea {
public:
    TriggerCheckAreaController() : HoldToFillArea(true) {}

    engine::Ref<engine::GameObject> playerTransform;
    engine::Ref<engine::Transform> playerFlyTargetPoint;
    std::int32_t nextLevelIndex = 1;
    LevelNames loadLevel = LevelNames::SurvivorLevel_1;
    bool isPlayerInsideTrigger = false;
    engine::Sequence playerFlySequence;

    void ImageFilled() override;

protected:
    void OnEntered() override { isPlayerInsideTrigger = true; }
    void OnLeft() override { isPlayerInsideTrigger = false; }

private:
    engine::Task JumpSequence();
};
