#pragma once
// The survivor player's states. Each holds its PlayerStateMachine and reads
// and changes its fields; the one PlayerDoNothingState serves both managers.
#include "core/IState.h"
#include "platform/scene/Object.h"

class PlayerStateMachine;
class EnemyBase;

class PlayerDoNothingState : public IState {
public:
    explicit PlayerDoNothingState(PlayerStateMachine* p) : player(p) {}
    void Enter() override {}
    void Execute() override {}
    void Exit() override {}
    PlayerStateMachine* player;
};

class PlayerIdleState : public IState {
public:
    explicit PlayerIdleState(PlayerStateMachine* p) : player(p) {}
    void Enter() override {}
    void Execute() override;
    void Exit() override {}
    PlayerStateMachine* player;
};

class PlayerMovementState : public IState {
public:
    explicit PlayerMovementState(PlayerStateMachine* p) : player(p) {}
    void Enter() override {}
    void Execute() override;
    void Exit() override {}
    PlayerStateMachine* player;
};

class PlayerDieState : public IState {
public:
    explicit PlayerDieState(PlayerStateMachine* p) : player(p) {}
    void Enter() override;
    void Execute() override {}
    void Exit() override {}
    PlayerStateMachine* player;
};

class PlayerEnemySearchState : public IState {
public:
    explicit PlayerEnemySearchState(PlayerStateMachine* p) : player(p) {}
    void Enter() override {}
    void Execute() override;
    void Exit() override {}
    PlayerStateMachine* player;
};

class PlayerAttackState : public IState {
public:
    explicit PlayerAttackState(PlayerStateMachine* p);
    void Enter() override;
    void Execute() override;
    void Exit() override;

    PlayerStateMachine* player;
    // The locked target's kind; every shootable derives from EnemyBase, whose
    // IsDied the state reads every frame.
    engine::Ref<EnemyBase> targetBehaviour;
    float triggerTime = 0.5f;
    float timer = 0.f;
    float initialDelay = 0.5f;
    bool firstTime = false;
    // Shots fired in this run (read by tests and benchmarks).
    long long shots = 0;
};
