/*
 * Runs the player's flight and attack logic as states that share data through the fields of
 * PlayerStateMachine, each choosing its successor through the matching manager. Idle and movement
 * both refresh FlyMovement and swap on whether its length is zero. The search stores ClosestTarget
 * before switching, because the attack's Enter reads it to find the EnemyBase that Execute then
 * checks every frame. Leaving the attack clears both references, so the next lock starts from a
 * new search.
 */
#include "survivor/PlayerStates.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "survivor/EnemyBase.h"
#include "survivor/PlayerStateMachine.h"

using engine::Vec3;

void PlayerIdleState::Execute() {
    player->CalculateFlyMovement();
    const float len = glm::length(player->FlyMovement);
    if (len == 0.f)
        player->PlayerIdleRotate();
    else if (len > 0.f)
        player->MovementStateManager.SetState(player->playerMovementState.get());
}

void PlayerMovementState::Execute() {
    player->CalculateFlyMovement();
    const engine::Vec2 in = player->FlyMovement;
    if (glm::length(in) > 0.f) {
        if (engine::Transform* model = player->ModelTransform.Get()) {
            const float angle = std::atan2(in.x, in.y);
            // Downward input rolls the model about z alone; level or upward input also turns it
            // 180 degrees about y. Input (1, 0) gives Euler(0, 180, 90), while (1, -1) gives
            // Euler(0, 0, -135).
            const engine::Quat target =
                in.y < 0.f ? engine::math::Euler(0.f, 0.f, std::atan2(-in.x, in.y) * engine::math::kRad2Deg)
                           : engine::math::Euler(0.f, 180.f, angle * engine::math::kRad2Deg);
            model->SetRotation(engine::math::Slerp(model->rotation(), target,
                                                   engine::Time::deltaTime() * player->RotationSensivity));
        }
    } else {
        player->MovementStateManager.SetState(player->playerIdleState.get());
    }
}

void PlayerDieState::Enter() {
    if (engine::Animator* anim = player->PlayerAnimator.Get()) {
        anim->ResetTrigger(player->deathID);
        anim->SetTrigger(player->deathID);
    }
}

void PlayerEnemySearchState::Execute() {
    engine::Transform* closest = player->FindClosestTarget();
    player->ClosestTarget.Reset(closest);
    if (closest) {
        player->AttackStateManager.SetState(player->playerAttackState.get());
        return;
    }
    const float dt = engine::Time::deltaTime();
    // Without a target the rig weight fades out: at dt 0.02 the factor is 0.3, so 1 becomes 0.7,
    // then 0.49. The clamp caps the factor at 1 on long frames.
    if (engine::Rig* rig = player->Rig.Get())
        rig->weight = engine::math::Lerp(rig->weight, 0.f, engine::math::Clamp01(dt * 15.f));
    if (engine::Transform* aim = player->TargetDirection.Get())
        aim->SetLocalPosition(engine::math::Slerp(aim->localPosition(), player->DefaultAimPos, dt * 15.f));
}

// FireRate is copied once here, so a later change to it does not by itself alter triggerTime.
PlayerAttackState::PlayerAttackState(PlayerStateMachine* p) : player(p), triggerTime(p->FireRate) {}

void PlayerAttackState::Enter() {
    firstTime = true;
    if (engine::Animator* anim = player->PlayerAnimator.Get()) anim->SetBool(player->shootingID, true);
    targetBehaviour.Reset();
    if (engine::Transform* t = player->ClosestTarget.Get())
        targetBehaviour.Reset(t->gameObject()->GetComponent<EnemyBase>());
}

void PlayerAttackState::Execute() {
    timer += engine::Time::deltaTime();
    engine::Transform* target = player->ClosestTarget.Get();
    EnemyBase* behaviour = targetBehaviour.Get();
    // A target without a shootable kind is never fired at; the search looks again.
    if (target && behaviour && !behaviour->IsDied && player->IsInRange(target)) {
        // The first shot of a lock waits for initialDelay, later ones for triggerTime.
        const float due = firstTime ? initialDelay : triggerTime;
        if (timer >= due) {
            player->ThrowTheAmmo();
            ++shots;
            // Restarting from zero drops the overshoot: with a 0.5 delay and 0.2 frames, the shot
            // falls at 0.6.
            timer = 0.f;
            firstTime = false;
        }
        player->PlayerAttackRotate();
    } else {
        player->AttackStateManager.SetState(player->playerEnemySearchState.get());
    }
    player->AimLock();
}

void PlayerAttackState::Exit() {
    if (engine::Animator* anim = player->PlayerAnimator.Get()) anim->SetBool(player->shootingID, false);
    targetBehaviour.Reset();
    player->ClosestTarget.Reset();
}
