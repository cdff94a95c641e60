/*
 * Drives the dig cycle: walk to the dig spot, dig for a timed spell, return to the stack area,
 * then walk out again. Each Enter sets the animation and facing, while the Execute methods of the
 * moving states measure flat distance and switch state on arrival. The states share TargetPoint on
 * the worker, which Enter points at the current leg's goal, except in the rocket state, which uses
 * the target it finds.
 */
#include "base/economy/WorkerStates.h"

#include "base/economy/WorkerController.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "core/WorkerData.h"
#include "platform/scene/Random.h"

namespace math = engine::math;
using engine::Vec3;

void WorkerIdleState::Enter() {
    if (engine::Animator* anim = workerController->WorkerAnimator.Get()) {
        workerController->SetWalkAnimation(false, false);
        anim->CrossFade("Worker_Idle", 0.25f);
    }
}

// Copies the dig spot from TargetPointHolder into TargetPoint. The return leg overwrites
// TargetPoint with the stack area, so the holder is what lets the next trip find the spot again.
void WorkerWalkState::Enter() {
    WorkerController* w = workerController;
    w->SetWalkAnimation(true, false);
    w->TargetPoint = w->TargetPointHolder;
    if (engine::Transform* t = w->TargetPoint.Get()) w->TurnModelTowards(t->position());
}

void WorkerWalkState::Execute() {
    WorkerController* w = workerController;
    if (w->TargetPoint && w->FlatDistanceTo(w->TargetPoint.Get()) < kArriveDistance) {
        w->StopBody();
        w->WorkerStateManager.SetState(w->WorkerDiggingState.get());
    }
    w->WorkerMove();
}

void WorkerDiggingState::Enter() {
    WorkerController* w = workerController;
    w->SetWalkAnimation(false, true);
    // Face the way the dig spot faces (towards the rock it digs).
    if (engine::Transform* spot = w->TargetPointHolder.Get())
        w->TurnModelTowards(w->transform()->position() + spot->forward());
    // A fresh source for each dig, so a cancel from an earlier dig cannot end this one.
    cancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
    w->StartRoutine(ReturnMiningUnpackTheCollectables(cancellationTokenSource->Token()));
}

void WorkerDiggingState::Exit() {
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
        cancellationTokenSource.reset();
    }
}

engine::Task WorkerDiggingState::ReturnMiningUnpackTheCollectables(engine::CancellationToken token) {
    WorkerController* w = workerController;
    // WorkerWorkingSpeed is used as seconds, so a larger value digs longer: 3 with an increaser of
    // 1 waits between 3 and 4 seconds.
    const float extra =
        w->WorkerData ? engine::Random::Range(0.f, w->WorkerData->WorkSpeedRandomIncreaser) : 0.f;
    [[maybe_unused]] bool waited = co_await engine::Seconds(w->WorkerWorkingSpeed + extra);
    // The wait is not given the token and runs its full length even after Exit has cancelled. This
    // check keeps a stale routine from pulling the worker out of a newer state.
    if (token.IsCancellationRequested()) co_return;
    w->WorkerStateManager.SetState(w->WorkerReturnMiningAreaState.get());
}

void WorkerReturnMiningAreaState::Enter() {
    WorkerController* w = workerController;
    if (w->WorkerAnimator) w->SetWalkAnimation(true, false);
    w->TargetPoint = w->MineStackArea;
    if (engine::Transform* t = w->TargetPoint.Get()) w->TurnModelTowards(t->position());
}

void WorkerReturnMiningAreaState::Execute() {
    WorkerController* w = workerController;
    if (w->FlatDistanceTo(w->MineStackArea.Get()) < kArriveDistance) {
        w->StopBody();
        w->WorkerStateManager.SetState(w->WorkerWalkState.get());
    }
    w->WorkerMove();
}

// TargetPoint has to be set before this state is entered, since nothing here chooses it.
void WorkerGoRocketState::Enter() {
    WorkerController* w = workerController;
    w->SetWalkAnimation(true, false);
    if (engine::Transform* t = w->TargetPoint.Get()) w->TurnModelTowards(t->position());
}

void WorkerGoRocketState::Execute() {
    WorkerController* w = workerController;
    // Arrival hides the worker by shrinking it to zero scale; no further state follows from here.
    if (w->TargetPoint && w->FlatDistanceTo(w->TargetPoint.Get()) < kArriveDistance) {
        w->StopBody();
        w->transform()->SetLocalScale(Vec3(0.f));
    }
    w->WorkerMove();
}
