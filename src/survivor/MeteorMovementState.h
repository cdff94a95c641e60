#pragma once
// A drifting meteor: its model tumbles every frame (the drift itself is a tween).
#include "core/IState.h"

class MeteorStateMachine;

class MeteorMovementState : public IState {
public:
    explicit MeteorMovementState(MeteorStateMachine& controller) : m_Controller(controller) {}
    MeteorStateMachine& m_Controller;

    void Enter() override {}
    void Execute() override;
    void Exit() override {}
};
