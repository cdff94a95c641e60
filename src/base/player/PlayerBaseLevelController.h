#pragma once
// The player's per-scene controller: the rocket it boards and the walk into it.
#include "core/MonoSingleton.h"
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

private:
    int rocketIndex = 0;
};
