/*
 * Tilts the walking model from side to side, driven by the RotateLeft and RotateRight messages.
 * Both go through Step, which replaces the running sequence, so only the latest step's sequence
 * moves the model. StopFootStepTween cancels that motion and eases the model back to its rest
 * pose.
 */
#include "base/player/PlayerFootStepController.h"

#include "core/Logger.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "ui/GameSounds.h"

using engine::Tweens;
using engine::Vec3;

void PlayerFootStepController::Awake() {
    AddMessageHandler("RotateLeft", [this] { RotateLeft(); });
    AddMessageHandler("RotateRight", [this] { RotateRight(); });
}

void PlayerFootStepController::Step(const Vec3& position, const Vec3& rotation, float duration,
                                    engine::Ease ease) {
    engine::Transform* t = animationMovementTransform.Get();
    if (!t) return;
    GameSounds::Play(Sfx::Walk, 0.5f);
    animationSequence.Kill();
    // Join runs the rotation alongside the move before it: 0.2 s to the rest pose, then the lean.
    // With the default 0.18 s lean, a step takes 0.38 s.
    animationSequence = Tweens::NewSequence(this)
                            .Append(Tweens::MoveLocal(t, Vec3(0.f, -0.1f, 0.f), 0.2f))
                            .Join(Tweens::RotateLocal(t, Vec3(0.f), 0.2f))
                            .Append(Tweens::MoveLocal(t, position, duration))
                            .Join(Tweens::RotateLocal(t, rotation, duration))
                            .SetEase(ease);
}

void PlayerFootStepController::RotateLeft() {
    Step(positionLeftValue, rotateLeftValue, rotateLeftDuration, rotateLeftEase);
}

void PlayerFootStepController::RotateRight() {
    Step(positionRightValue, rotateRightValue, rotateRightDuration, rotateRightEase);
}

void PlayerFootStepController::StopFootStepTween() {
    Logger::Log("Runned stopper", LogColor::White, LogStyle::Normal, 12);
    engine::Transform* t = animationMovementTransform.Get();
    animationSequence.Kill();
    if (!t) return;
    // Also ends tweens started directly on the transform, such as those of an earlier stop, before
    // new ones begin.
    Tweens::Kill(t);
    Tweens::MoveLocal(t, Vec3(0.f, -0.1f, 0.f), 0.2f);
    Tweens::RotateLocal(t, Vec3(0.f), 0.2f);
}
