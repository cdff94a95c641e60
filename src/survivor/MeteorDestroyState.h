#pragma once
// Entered on each touch of the player: the meteor takes one point of damage.
#include "core/IState.h"

class MeteorStateMachine;

class MeteorDestroyState : public IState {
public:
    explicit MeteorDestroyState(MeteorStateMachine& controller) : m_Controller(controller) {}
    MeteorStateMachine& m_Controller;

    void Enter() override;
    void Execute() override {}
    void Exit() override {}
};
