/*
 * Switches the player's mesh between a hover and a slower bob, both measured from the local height
 * saved in Start. Either mode first settles at that height, then starts an endless up-and-down
 * loop from a callback. isPlaySequence keeps a repeated fly call from restarting the hover, and
 * stopMovement blocks it altogether.
 */
#include "base/player/PlayerMeshController.h"

#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

using engine::LoopType;
using engine::Tweens;

void PlayerMeshController::Start() {
    startPosition = transform()->localPosition();
}

void PlayerMeshController::PlayPlayerFlyOnSpace() {
    if (isPlaySequence || stopMovement) return;
    isPlaySequence = true;
    KillFloor();
    Tweens::Kill(transform());
    engine::Transform* mesh = transform();
    flyTweenSequence = Tweens::NewSequence(this)
                           .Append(Tweens::MoveLocalY(mesh, startPosition.y, 0.75f))
                           .AppendCallback([this, mesh] {
                               // The loop is a tween of its own, outside the sequence, so it is
                               // kept in flyLoop_ to be killed separately. By default it swings
                               // between the start height and 0.18 above it, 0.45 s each way.
                               flyLoop_ = Tweens::MoveLocalY(mesh, startPosition.y + flySmallHeightValue,
                                                             flySmallLoopDuration)
                                              .SetEase(flyEase)
                                              .SetLoops(-1, LoopType::Yoyo);
                           });
}

void PlayerMeshController::StopPlayerFlyOnSpace() {
    // Clearing the flag lets the next fly call start the hover again.
    isPlaySequence = false;
    KillFly();
    Tweens::Kill(transform());
    engine::Transform* mesh = transform();
    returnTheFloorSequence =
        Tweens::NewSequence(this)
            .Append(Tweens::MoveLocalY(mesh, startPosition.y, 0.75f))
            .AppendCallback([this, mesh] {
                floorLoop_ =
                    Tweens::MoveLocalY(mesh, startPosition.y + stopOnTheFloorHeight, stopOnTheFloorDuration)
                        .SetEase(stopOnTheFloorEase)
                        .SetLoops(-1, LoopType::Yoyo);
            });
}

void PlayerMeshController::KillFly() {
    flyTweenSequence.Kill();
    flyLoop_.Kill();
}

void PlayerMeshController::KillFloor() {
    returnTheFloorSequence.Kill();
    floorLoop_.Kill();
}

void PlayerMeshController::StopAllTweens() {
    KillFly();
    KillFloor();
    Tweens::Kill(transform());
}

void PlayerMeshController::SetMovement(bool isStop) {
    stopMovement = isStop;
    // Only the hover is ended here; a floor bob keeps running.
    if (isStop) KillFly();
}
