#pragma once
// Star images that fly from a world point to the carried-pieces counter (the
// collection on the base level).
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/time/Task.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

class MeteorRewards : public MonoSingleton<MeteorRewards> {
public:
    engine::Ref<engine::Transform> meteorImageTarget;
    std::vector<engine::Ref<engine::RectTransform>> meteorRewardImages;
    std::vector<engine::Ref<engine::GameObject>> usedObjects;
    bool isEffectPlaying = false;

    void Awake() override;
    // A second call while one runs is ignored.
    void PlayMeteorReward(const engine::Vec3& startPos, int count);

private:
    engine::Task PlayRoutine(engine::Vec3 startPos, int count);
};
