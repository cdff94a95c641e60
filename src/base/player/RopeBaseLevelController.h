#pragma once
// The movable end of the player's cable: carried along the jump pad's connect
// points on a base level, following the player on a survivor level.
#include <vector>

#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Task.h"
#include "platform/tween/Sequence.h"

namespace engine {
class Transform;
}

class RopeBaseLevelController : public MonoSingleton<RopeBaseLevelController> {
public:
    std::vector<engine::Ref<engine::Transform>> ropeConnectPoints;
    LevelType levelType = LevelType::BASE;
    engine::Ref<engine::Transform> followPoint;
    float duration = 2.f;
    engine::Vec3 decreaseVector{0.f};
    bool isFollowThePoint = false;
    std::vector<engine::Vec3> ropeConnectPointsPositions;
    engine::Sequence ropeMovementSequence;

    void Start() override;
    void Update() override;
    void ConnectTheCable();
    void PullThePlayer();

private:
    engine::Task StartFollowing();
};
