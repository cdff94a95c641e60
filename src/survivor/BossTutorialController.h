#pragma once
// A volume before a boss area: the first time through, the camera shows the
// boss and its hint names what it guards.
#include "core/GameEnums.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"

namespace engine {
class Collider;
}

class BossTutorialController : public engine::Behaviour {
public:
    // Position in the survivor hint list; also the boss-tutorial camera's index.
    int tutorialIndex = 2;
    TutorialInfoType tutorialType = TutorialInfoType::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_FIRE;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void OpenTutorial();
    engine::Task CloseTutorial();

private:
    engine::Ref<engine::Collider> _collider;
};
