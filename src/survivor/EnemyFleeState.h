#pragma once
// A passive alien runs to a point of its area far from the player, then patrols.
#include "core/IState.h"
#include "platform/math/Math.h"

class EnemyStateMachine;

class EnemyFleeState : public IState {
public:
    explicit EnemyFleeState(EnemyStateMachine& enemy) : enemyStateMachine(enemy) {}

    EnemyStateMachine& enemyStateMachine;
    engine::Vec3 currentDestination{0.f};

    void Enter() override;
    void Execute() override;
    void Exit() override;
};
