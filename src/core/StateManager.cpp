/*
 * currentState changes between Exit and Enter; a null switchState leaves no state running.
 */
#include "core/StateManager.h"

void StateManager::SetState(IState* switchState) {
    if (currentState) currentState->Exit();
    currentState = switchState;
    if (currentState) currentState->Enter();
}

void StateManager::Tick() {
    if (currentState) currentState->Execute();
}
