/*
 * Turns entering this state into one GetDamage call on the meteor.
 */
#include "survivor/MeteorDestroyState.h"

#include "survivor/MeteorStateMachine.h"

void MeteorDestroyState::Enter() {
    m_Controller.GetDamage(1.f);
}
