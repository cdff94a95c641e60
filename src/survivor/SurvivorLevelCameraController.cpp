/*
 * Switches cameras by turning their objects on and off, and stops views by clearing follow
 * targets. Lookups by index go through At, which logs a bad index and returns null, and SetActive
 * ignores null, so a short list costs a log line and the rest of the switch still runs. The boss
 * tutorial is a coroutine that also holds a flag on the gas panel while it plays.
 */
#include "survivor/SurvivorLevelCameraController.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/log/Log.h"
#include "platform/scene/Wait.h"
#include "survivor/GasPanelController.h"

namespace {
engine::GameObject* At(std::vector<engine::Ref<engine::GameObject>>& list, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Error("SurvivorLevelCameraController: no {} at index {} (has {})", what, index,
                           list.size());
        return nullptr;
    }
    // An empty reference at a valid index comes back null too, but without a log line.
    return list[static_cast<size_t>(index)].Get();
}
void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

void SurvivorLevelCameraController::OpenBossCamera() {
    // The new camera goes on before the old one goes off, so the switch itself never leaves both
    // inactive.
    SetActive(At(cmCams, 2, "camera"), true);
    SetActive(At(cmCams, 0, "camera"), false);
}

void SurvivorLevelCameraController::CloseCamWithIndex(int index) {
    SetActive(At(cmCams, index, "camera"), false);
}

void SurvivorLevelCameraController::FollowCameraNull() {
    // Walks virtualCameraComponents, not cmCams: a camera absent from that list keeps its target.
    for (auto& cam : virtualCameraComponents)
        if (engine::VirtualCamera* c = cam.Get()) c->follow.Reset();
}

void SurvivorLevelCameraController::SetEmptyInPlayerCMVFollow() {
    if (engine::VirtualCamera* c = playerFollowCMV.Get()) c->follow.Reset();
}

void SurvivorLevelCameraController::BossIsDied() {
    if (engine::VirtualCamera* c = playerFollowBossCamera.Get()) c->follow.Reset();
}

void SurvivorLevelCameraController::OpenBossTutorial(int bossPoint) {
    StartRoutine(BossTutorialSeq(bossPoint));
}

engine::Task SurvivorLevelCameraController::BossTutorialSeq(int bossPoint) {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    GasPanelController::Instance()->IsBossTutorial = true;
    SetActive(At(bossTutorialCams, bossPoint, "boss tutorial camera"), true);
    SetActive(At(cmCams, 0, "camera"), false);
    co_await engine::Seconds(3.0);
    SetActive(At(bossTutorialCams, bossPoint, "boss tutorial camera"), false);
    SetActive(At(cmCams, 0, "camera"), true);
    co_await engine::Seconds(1.5);
    // Cleared even when a later tutorial is still running: its own end clears it too.
    GasPanelController::Instance()->IsBossTutorial = false;
}
