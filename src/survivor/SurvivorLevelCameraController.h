#pragma once
// The survivor level's virtual cameras: cmCams 0 follow, 1 intro, 2 boss; one
// tutorial camera per boss point. Switching is by activating camera objects;
// the brain blends between them.
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"

namespace engine {
class VirtualCamera;
}

class SurvivorLevelCameraController : public MonoSingleton<SurvivorLevelCameraController> {
public:
    engine::Ref<engine::VirtualCamera> playerFollowCMV;
    engine::Ref<engine::VirtualCamera> playerFollowBossCamera;
    std::vector<engine::Ref<engine::GameObject>> cmCams;
    std::vector<engine::Ref<engine::VirtualCamera>> virtualCameraComponents;
    std::vector<engine::Ref<engine::GameObject>> bossTutorialCams;

    // Boss camera on, follow camera off.
    void OpenBossCamera();
    void CloseCamWithIndex(int index);
    // Every virtual camera stops following, so the view stays put at the run end.
    void FollowCameraNull();
    void SetEmptyInPlayerCMVFollow();
    void BossIsDied();
    void OpenBossTutorial(int bossPoint);
    // Tutorial camera for 3 s, then back to the follow camera; the fuel timer
    // pauses for those 4.5 s.
    engine::Task BossTutorialSeq(int bossPoint);
};
