#pragma once
// Follows the player until it is within attack range; gives up when the
// player gets away (see EnemyStateMachine::ChaseLeaveFactor).
#include "core/IState.h"
#include "platform/scene/Object.h"

namespace engine {
class Transform;
}
class EnemyStateMachine;

class EnemyChasingState : public IState {
public:
    EnemyChasingState(EnemyStateMachine& enemy, engine::Transform* playerTransform)
        : enemyStateMachine(enemy), player(playerTransform) {}

    EnemyStateMachine& enemyStateMachine;
    engine::Ref<engine::Transform> player;

    void Enter() override;
    void Execute() override;
    void Exit() override {}
};
