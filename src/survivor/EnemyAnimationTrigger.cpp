#include "survivor/EnemyAnimationTrigger.h"

#include "survivor/EnemyStateMachine.h"

void EnemyAnimationTrigger::Awake() {
    AddMessageHandler("Fire", [this] { Fire(); });
}

void EnemyAnimationTrigger::Fire() {
    EnemyStateMachine* e = enemyStateMachine;
    // Only a throw during an attack shoots; a throw pose blended out late does not.
    if (!e || e->IsDied || !e->IsAttacking || e->EnemyAttackType != EnemyAttackType::Ranged) return;
    e->RangedAttack();
}
