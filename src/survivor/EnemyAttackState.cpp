#include "survivor/EnemyAttackState.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Transform.h"
#include "survivor/EnemyStateMachine.h"

namespace {
void SetAttackingBool(EnemyStateMachine& e, bool value) {
    if (e.Anim) e.Anim->SetBool("isAttacking", value);
}
}  // namespace

void EnemyAttackState::Enter() {
    EnemyStateMachine& e = enemyStateMachine;
    if (e.Agent) e.Agent->Stop();
    SetAttackingBool(e, true);
    // A chase that lasted no frame leaves the animator in its attack state:
    // restart it so every attack plays (and, for a thrower, fires) once.
    if (e.Anim) e.Anim->Play("Attack", 0, 0.f);
    e.IsAttacking = true;
    switch (e.EnemyAttackType) {
        case EnemyAttackType::Melee:
            e.MeleeAttack();
            break;
        case EnemyAttackType::MeleeWeapon:
            e.MeleeWeaponAttack();
            break;
        case EnemyAttackType::Ranged:
            break;  // the throw animation calls EnemyAnimationTrigger::Fire
    }
}

void EnemyAttackState::Execute() {
    EnemyStateMachine& e = enemyStateMachine;
    if (isAttackingAnimation) return;
    if (engine::Transform* p = e.Player.Get()) e.LookAt(p->position(), e.SmoothLookAtSpeed * 2.f);
}

void EnemyAttackState::Exit() {
    enemyStateMachine.IsAttacking = false;
}
