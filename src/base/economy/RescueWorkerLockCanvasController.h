#pragma once
// The lock gauge of a caged worker: entered through the cage's own trigger
// (TriggerEnterAct / TriggerExitAct); when full it frees the linked worker and
// hides itself. Once.
#include "base/economy/HoldToFillArea.h"

class WorkerSaveController;

class RescueWorkerLockCanvasController : public HoldToFillArea {
public:
    RescueWorkerLockCanvasController() : HoldToFillArea(true) { reactsToOwnTrigger_ = false; }

    // Set by the caged worker when it is created; null once it was rescued.
    engine::Ref<WorkerSaveController> workerSaveController;

    void ImageFilled() override;
};
