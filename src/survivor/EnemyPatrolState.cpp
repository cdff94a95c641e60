/*
 * Wanders between drawn points and watches for the player. Entering resets the agent and draws a
 * first point; each tick draws the next one on arrival, turns the model towards it and reacts to
 * the range flag that EnemyStateMachine keeps.
 */
#include "survivor/EnemyPatrolState.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Transform.h"
#include "survivor/EnemyStateMachine.h"
#include "survivor/EnemyFleeState.h"

using engine::Vec3;

namespace {
constexpr float kArrived = 0.5f;

bool Arrived(const engine::NavAgent* agent) {
    return agent && !agent->pathPending() && agent->remainingDistance() < kArrived;
}

void SetAttackingBool(EnemyStateMachine& e, bool value) {
    if (e.Anim) e.Anim->SetBool("isAttacking", value);
}
}  // namespace

void EnemyPatrolState::Enter() {
    EnemyStateMachine& e = enemyStateMachine;
    if (e.Agent) {
        e.Agent->ResetPath();
        e.Agent->Resume();
        e.Agent->speed = e.MovementSpeed;
    }
    SetAttackingBool(e, false);
    // The draw keeps its distance from the previous destination, so the alien does not pick a
    // point next to the one it had.
    SetRandomDestination();
}

void EnemyPatrolState::SetRandomDestination() {
    EnemyStateMachine& e = enemyStateMachine;
    Vec3 point;
    if (!e.DrawDestination(currentDestination, point)) {
        // Nowhere to go: stand still rather than walk to a stale point.
        currentDestination = e.transform()->position();
        if (e.Agent) e.Agent->ResetPath();
        return;
    }
    currentDestination = point;
    if (e.Agent) e.Agent->SetDestination(point);
}

void EnemyPatrolState::Execute() {
    EnemyStateMachine& e = enemyStateMachine;
    if (e.IsDied || e.PlayerFightingBoss()) return;
    if (Arrived(e.Agent)) SetRandomDestination();
    e.LookAt(currentDestination, e.SmoothLookAtSpeed);
    // EnemyStateMachine::Update refreshes this flag after the state's tick, so the value read here
    // is from the frame before.
    if (!e.IsPlayerInRange) return;
    if (e.EnemyBehaviourType == EnemyBehaviourType::Passive)
        e.StateManager.SetState(e.EnemyFleeState);
    else if (!e.WarningRunning())
        e.AttackTrigger();
}
