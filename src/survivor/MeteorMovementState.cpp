/*
 * Forwards each state tick to the meteor's IdleRotate while active.
 */
#include "survivor/MeteorMovementState.h"

#include "survivor/MeteorStateMachine.h"

void MeteorMovementState::Execute() {
    m_Controller.IdleRotate();
}
