/*
 * Holds the two mirrored lean poses and the sequence that plays them. The left and right handlers
 * pass their own pose, duration and ease to the shared Step, which keeps its result in
 * animationSequence so that a later step or a stop can kill it.
 */
#pragma once
// Lean of the walking model on each foot step (called from the walk clip's events).
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"

namespace engine {
class Transform;
}

class PlayerFootStepController : public MonoSingleton<PlayerFootStepController> {
public:
    engine::Ref<engine::Transform> animationMovementTransform;
    // Poses are local to the parent, and Step moves to them as absolute targets, not as offsets
    // from the current pose.
    engine::Vec3 positionLeftValue{-0.04f, 0.f, 0.f};
    engine::Vec3 rotateLeftValue{0.f, 0.f, 6.f};
    float rotateLeftDuration = 0.18f;
    engine::Ease rotateLeftEase = engine::Ease::OutSine;
    engine::Vec3 positionRightValue{0.04f, 0.f, 0.f};
    engine::Vec3 rotateRightValue{0.f, 0.f, -6.f};
    float rotateRightDuration = 0.18f;
    engine::Ease rotateRightEase = engine::Ease::OutSine;
    engine::Sequence animationSequence;
    bool isStop = false;

    void Awake() override;
    void RotateLeft();
    void RotateRight();
    void StopFootStepTween();
    void ChangeIsStopVariable(bool stop) { isStop = stop; }

private:
    void Step(const engine::Vec3& position, const engine::Vec3& rotation, float duration, engine::Ease ease);
};
