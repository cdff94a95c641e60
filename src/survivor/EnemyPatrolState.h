#pragma once
// Walks between random points of the spawner's area; a detected player makes a
// passive alien flee and an aggressive one start its warning.
#include "core/IState.h"
#include "platform/math/Math.h"

class EnemyStateMachine;

class EnemyPatrolState : public IState {
public:
    explicit EnemyPatrolState(EnemyStateMachine& enemy) : enemyStateMachine(enemy) {}

    EnemyStateMachine& enemyStateMachine;
    engine::Vec3 currentDestination{0.f};

    void Enter() override;
    void Execute() override;
    void Exit() override {}
    void SetRandomDestination();
};
