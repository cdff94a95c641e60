#pragma once
// The player's per-scene controller: the rocket it boards and the walk into it.
#include "core/MonoSingleton.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"
#include "platform/tween/Sequence.h"

namespace engine {
class Transform;
}

class PlayerBaseLevelController : public MonoSingleton<PlayerBaseLevelController> {
public:
    engine::Ref<engine::Transform> inRocketTargetTransform;
    float insideRocketMoveDuration = 0.6f;
    float insideRocketReduceScaleDuration = 0.3f;
    float insideRocketReduceScaleDelayInterval = 0.3f;
    engine::Sequence getInsideRocketSeq;

    void SetRocketIndex(int index) { rocketIndex = index; }
    void GetInsideTheRocket();

    // Raised with the rocket index once the player is inside; the rocket's
    // flight listens here, so boarding does not depend on the rocket code.
    static inline engine::Event<int> onBoardedRocket;

private:
    int rocketIndex = 0;
};
