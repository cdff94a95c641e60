#pragma once
// Runs one current state. The owner creates its states, sets the first one and
// calls Tick() from its own periodic hook (per frame or per physics step).
// States switch by calling SetState from inside Execute(); the switch happens
// at once, inside that call. The runner does not own the states.
#include "core/IState.h"

class StateManager {
public:
    IState* currentState = nullptr;

    // Exits the current state (even when it is the same one), then enters switchState.
    void SetState(IState* switchState);
    // Executes the current state, if there is one.
    void Tick();
};
