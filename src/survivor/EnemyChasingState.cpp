/*
 * Keeps an alien on the player's heels. Entering clears the old path and applies the chase speed;
 * each tick turns the model, then goes on to attack, falls back to patrol, or keeps the
 * destination that ChasePlayer has just renewed.
 */
#include "survivor/EnemyChasingState.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Transform.h"
#include "survivor/EnemyStateMachine.h"
#include "survivor/EnemyPatrolState.h"
#include "survivor/EnemyAttackState.h"

using engine::Vec3;

namespace {
void SetAttackingBool(EnemyStateMachine& e, bool value) {
    if (e.Anim) e.Anim->SetBool("isAttacking", value);
}
}  // namespace

void EnemyChasingState::Enter() {
    EnemyStateMachine& e = enemyStateMachine;
    if (e.Agent) {
        e.Agent->ResetPath();
        e.Agent->Resume();
        e.Agent->speed = e.ChasingSpeed;
    }
    // Cleared on entry here because the attack state's Exit resets IsAttacking but leaves the
    // animator's flag raised.
    SetAttackingBool(e, false);
}

void EnemyChasingState::Execute() {
    EnemyStateMachine& e = enemyStateMachine;
    engine::Transform* target = player.Get();
    if (e.IsDied || !target) return;
    const Vec3 playerPos = target->position();
    e.LookAt(playerPos, e.SmoothLookAtSpeed);
    const float distance = glm::distance(e.transform()->position(), playerPos);
    // Tested first and left with a return, so one tick cannot ask for both an attack and a patrol.
    if (distance < e.AttackRange) {
        e.StateManager.SetState(e.EnemyAttackState);
        return;
    }
    // The player got away (or flew off the walkable area): patrol again.
    if (distance > e.DetectRadius * e.ChaseLeaveFactor || !e.ChasePlayer())
        e.StateManager.SetState(e.EnemyPatrolState);
}
