#pragma once
// The hover of the player's mesh while walking and its gentle bob when standing.
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

class PlayerMeshController : public MonoSingleton<PlayerMeshController> {
public:
    engine::Vec3 startPosition{0.f};
    engine::Ease flyEase = engine::Ease::InOutSine;
    float flySmallHeightValue = 0.18f;
    float flySmallLoopDuration = 0.45f;
    engine::Ease stopOnTheFloorEase = engine::Ease::InOutSine;
    float stopOnTheFloorHeight = 0.06f;
    float stopOnTheFloorDuration = 1.1f;
    engine::Sequence flyTweenSequence;
    engine::Sequence returnTheFloorSequence;
    bool isPlaySequence = false;
    bool stopMovement = false;

    void Start() override;
    void PlayPlayerFlyOnSpace();
    void StopPlayerFlyOnSpace();
    void StopAllTweens();
    void SetMovement(bool isStop);

private:
    void KillFly();
    void KillFloor();
    // The endless loops each sequence starts when its settle move ends.
    engine::Tween flyLoop_;
    engine::Tween floorLoop_;
};
