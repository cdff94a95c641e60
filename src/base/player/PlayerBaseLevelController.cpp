/*
 * Walks the player into the rocket, shrinks it away and hands over to the rocket's flight. Player
 * components are closed before the tween starts, and the flight begins only from the callback at
 * the sequence's end.
 */
#include "base/player/PlayerBaseLevelController.h"

#include "base/player/BaseLevelCameraController.h"
#include "base/player/PlayerCloseComponentController.h"
#include "base/player/RocketManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

using engine::Tweens;

void PlayerBaseLevelController::GetInsideTheRocket() {
    if (auto* closer = gameObject()->GetComponent<PlayerCloseComponentController>())
        closer->CloseComponents();
    engine::Transform* self = transform();
    engine::Transform* target = inRocketTargetTransform.Get();
    getInsideRocketSeq.Kill();
    getInsideRocketSeq = Tweens::NewSequence(this).SetUpdate(engine::UpdateMode::Fixed);
    if (target) getInsideRocketSeq.Append(Tweens::Move(self, target->position(), insideRocketMoveDuration));
    // Insert uses absolute time: with the defaults the shrink runs from 0.3 s to 0.6 s and ends
    // together with the move.
    getInsideRocketSeq.Insert(insideRocketReduceScaleDelayInterval,
                              Tweens::Scale(self, 0.f, insideRocketReduceScaleDuration));
    getInsideRocketSeq.AppendCallback([this] {
        BaseLevelCameraController::Instance()->CloseCamWithIndex(0);
        RocketManager::Instance()->FlySelectedRocket(rocketIndex);
        // The player's own object goes inactive last, after the camera and rocket calls.
        gameObject()->SetActive(false);
    });
}
