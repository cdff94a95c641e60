/*
 * Runs an alien to a drawn point at its flee speed and hands over to patrol on arrival. Enter
 * picks the point once, Execute just waits for it, and Exit puts back the walking speed and
 * animation rate.
 */
#include "survivor/EnemyFleeState.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Transform.h"
#include "survivor/EnemyStateMachine.h"
#include "survivor/EnemyPatrolState.h"

using engine::Vec3;

namespace {
constexpr float kArrived = 0.5f;

// Without an agent nothing ever arrives; a pending path does not count, as its remaining distance
// is not yet settled.
bool Arrived(const engine::NavAgent* agent) {
    return agent && !agent->pathPending() && agent->remainingDistance() < kArrived;
}
}  // namespace

void EnemyFleeState::Enter() {
    EnemyStateMachine& e = enemyStateMachine;
    if (e.Agent) {
        e.Agent->Resume();
        e.Agent->speed = e.FleeSpeed;
    }
    if (e.Anim) e.Anim->SetFloat("Speed", 2.f);
    const engine::Transform* p = e.Player.Get();
    // With no player the draw keeps away from the alien's own spot instead.
    const Vec3 awayFrom = p ? p->position() : e.transform()->position();
    Vec3 point;
    if (e.DrawDestination(awayFrom, point)) {
        currentDestination = point;
        if (e.Agent) e.Agent->SetDestination(point);
    } else {
        currentDestination = e.transform()->position();
        if (e.Agent) e.Agent->ResetPath();
    }
}

void EnemyFleeState::Execute() {
    EnemyStateMachine& e = enemyStateMachine;
    if (e.IsDied || e.PlayerFightingBoss()) return;
    if (Arrived(e.Agent)) e.StateManager.SetState(e.EnemyPatrolState);
}

void EnemyFleeState::Exit() {
    EnemyStateMachine& e = enemyStateMachine;
    if (e.Agent) e.Agent->speed = e.MovementSpeed;
    if (e.Anim) e.Anim->SetFloat("Speed", 1.f);
}
