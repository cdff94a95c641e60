#pragma once
// Stands and attacks with the alien's style; the style's sequence goes back to
// chasing when it ends.
#include "core/IState.h"

class EnemyStateMachine;

class EnemyAttackState : public IState {
public:
    explicit EnemyAttackState(EnemyStateMachine& enemy) : enemyStateMachine(enemy) {}

    EnemyStateMachine& enemyStateMachine;
    bool isAttackingAnimation = false;

    void Enter() override;
    void Execute() override;
    void Exit() override;
};
