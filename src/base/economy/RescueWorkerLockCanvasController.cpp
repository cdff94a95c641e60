/*
 * Frees the linked caged worker once its gauge fills, then hides itself; with no worker linked, it
 * only plays the haptic and hides.
 */
#include "base/economy/RescueWorkerLockCanvasController.h"

#include "base/economy/WorkerSaveController.h"
#include "core/Haptic.h"
#include "platform/scene/GameObject.h"

void RescueWorkerLockCanvasController::ImageFilled() {
    if (isFilledComplete) return;
    isFilledComplete = true;
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    if (WorkerSaveController* worker = workerSaveController.Get()) worker->StartSavedSequence();
    gameObject()->SetActive(false);
}
