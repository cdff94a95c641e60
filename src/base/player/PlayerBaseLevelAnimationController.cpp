/*
 * Drives the base-level player's animator flags, a full-turn idle spin and a delayed switch to the
 * lower-body layer. The spin lives in turnToArroundSequence, which both keeps a running spin from
 * restarting and lets the stop path cancel it. The layer change runs as a routine, because it has
 * to wait out the jump clip first.
 */
#include "base/player/PlayerBaseLevelAnimationController.h"

#include "core/Extentions.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"

using engine::Tweens;
using engine::Vec3;

void PlayerBaseLevelAnimationController::SetPlayerAnimationBoolParameter(std::string_view parameter,
                                                                         bool state) {
    engine::Animator* animator = playerAnimator.Get();
    if (!animator) return;
    if (animator->GetBool(parameter) != state) animator->SetBool(parameter, state);
}

void PlayerBaseLevelAnimationController::PlayOrStopNormalIdleAnimation(bool useNormalIdle, bool canRotate) {
    engine::Transform* model = playerModelTransform.Get();
    // With canRotate false neither branch runs, so a spin already under way is left to finish.
    if (!canRotate || !model) return;
    if (useNormalIdle) {
        if (turnToArroundSequence.IsActive() && turnToArroundSequence.IsPlaying()) return;
        // A 360 degree turn ends where it began, so it is made relative and beyond 360 to be
        // played as a real rotation.
        turnToArroundSequence =
            Tweens::NewSequence(this)
                .Append(
                    Tweens::RotateLocal(model, Vec3(0.f, 360.f, 0.f), 1.f, engine::RotateMode::FastBeyond360)
                        .SetRelative())
                .AppendCallback([this] {
                    engine::Transform* m = playerModelTransform.Get();
                    if (m && !engine::math::Approximately(m->localEulerAngles(), Vec3(0.f)))
                        Tweens::RotateLocal(m, Vec3(0.f), 0.25f);
                });
    } else {
        // The spin must end first, or it would keep writing the same rotation as the tween back to
        // zero.
        turnToArroundSequence.Kill();
        Tweens::RotateLocal(model, Vec3(0.f), 0.25f);
    }
}

void PlayerBaseLevelAnimationController::SetLowerBodyLayerWeight(float layerWeight) {
    StartRoutine(LowerBodyAfterJump(layerWeight));
}

engine::Task PlayerBaseLevelAnimationController::LowerBodyAfterJump(float layerWeight) {
    engine::Animator* animator = playerAnimator.Get();
    if (!animator) co_return;
    // Playback speed shortens the clip: a 1.2 s clip at speed 1.5 is waited on for 0.8 s.
    const float clip = Extentions::GetAnimationClipLength(animator, "Space_Jump");
    const float speed = animator->GetFloat("speed");
    // A zero speed would wait forever; treat it as no wait.
    const float wait = speed > 0.f ? clip / speed : 0.f;
    if (wait > 0.f) co_await engine::Seconds(wait);
    // The reference is read again because the animator may have gone during the wait.
    if (engine::Animator* a = playerAnimator.Get()) {
        a->SetBool("isLowerBodyActive", true);
        a->SetLayerWeight(1, layerWeight);
    }
}
