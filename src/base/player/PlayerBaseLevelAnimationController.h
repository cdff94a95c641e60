#pragma once
// The base-level player's animator flags, the turn-around spin and the lower-body layer.
#include <string_view>

#include "core/MonoSingleton.h"
#include "platform/scene/Object.h"
#include "platform/scene/Task.h"
#include "platform/tween/Sequence.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class PlayerBaseLevelAnimationController : public MonoSingleton<PlayerBaseLevelAnimationController> {
public:
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::Transform> playerModelTransform;
    engine::Sequence turnToArroundSequence;

    // Writes the flag only when it differs from the animator's value.
    void SetPlayerAnimationBoolParameter(std::string_view parameter, bool state);
    void PlayOrStopNormalIdleAnimation(bool useNormalIdle, bool canRotate);
    void SetLowerBodyLayerWeight(float layerWeight);

private:
    engine::Task LowerBodyAfterJump(float layerWeight);
};
