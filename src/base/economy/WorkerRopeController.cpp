/*
 * Sends the rope's end to a freed worker, records the rescue and then moves the worker off.
 * PullTheWorkerSequence waits for connectTime, the length of the rope's own tween, so the pull
 * begins as the rope arrives.
 */
#include "base/economy/WorkerRopeController.h"

#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"

void WorkerRopeController::PullTheWorker(engine::Transform* targetPoint, engine::Transform* pulled) {
    worker = pulled;
    engine::Transform* end = ropePoint.Get();
    if (end && targetPoint) {
        // Parented with its world position kept, so the rope does not jump, and the tween to local
        // zero still ends on a target that moves.
        end->SetParent(targetPoint, true);
        engine::Tweens::MoveLocal(end, engine::math::Zero3, connectTime);
    }
    GameData* data = vantro::GlobalData::GameData();
    if (!data) return;
    if (auto* workers = EntryAt(data->GameDataWorkersSettings, static_cast<std::int64_t>(planetType),
                                "GameDataWorkersSettings")) {
        ++workers->NumberOfWorkersRescued;
        SaveManager::SaveData(*data);
    }
    if (IsActiveAndEnabled()) StartRoutine(PullTheWorkerSequence());
}

engine::Task WorkerRopeController::PullTheWorkerSequence() {
    const bool waited = co_await engine::Seconds(connectTime);
    if (!waited) co_return;
    // Relative to where the worker is by then: from a y of 20 it ends at -80.
    if (engine::Transform* w = worker.Get())
        engine::Tweens::Move(w, engine::Vec3(0.f, -100.f, 0.f), 4.f).SetRelative();
}
