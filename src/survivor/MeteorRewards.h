#pragma once
// The base level's star images: up to `count` images appear over a world
// point and fly to the star counter; a second call while one plays is ignored.
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"

namespace engine {
class RectTransform;
}

class MeteorRewards : public MonoSingleton<MeteorRewards> {
public:
    engine::Ref<engine::Transform> meteorImageTarget;
    std::vector<engine::Ref<engine::RectTransform>> meteorRewardImages;
    std::vector<engine::Ref<engine::GameObject>> usedObjects;  // a set: each image once
    bool isEffectPlaying = false;

    void PlayMeteorReward(engine::Vec3 startPos, int count);
    // A routine cut short by deactivation must not leave the effect locked.
    void OnDisable() override { isEffectPlaying = false; }

private:
    engine::Task Play(engine::Vec3 startPos, int count);
};
