/*
 * Opens a boss hint when the player enters the volume, starts the matching camera routine and
 * closes the hint three seconds later. Start first checks the saved missions and switches the
 * whole object off if this one is already complete. The saved flag is only read here.
 */
#include "survivor/BossTutorialController.h"

#include <vector>

#include "core/GlobalData.h"
#include "core/TAGS.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Wait.h"
#include "survivor/SurvivorLevelCameraController.h"
#include "ui/TutorialInfoManager.h"

void BossTutorialController::Awake() {
    std::vector<engine::Collider*> colliders;
    gameObject()->GetComponents<engine::Collider>(colliders);
    if (!colliders.empty()) _collider.Reset(colliders.front());
}

void BossTutorialController::Start() {
    auto& lists = vantro::GlobalData::GameData()->GameDataTutorialSettings;
    // The missions sit in the second list. If that list or the entry is missing, the volume stays
    // active; the default index 2 needs at least three missions.
    if (lists.size() < 2) return;
    auto& missions = lists[1].TutorialSaveSettings;
    if (tutorialIndex >= 0 && tutorialIndex < static_cast<int>(missions.size()) &&
        missions[static_cast<std::size_t>(tutorialIndex)].IsMissionComplete)
        gameObject()->SetActive(false);
}

void BossTutorialController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    if (engine::Collider* own = _collider.Get()) {
        if (!own->enabled()) return;
        // Switched off before the hint opens, so walking out and back in does not start it again.
        own->SetEnabled(false);
    }
    OpenTutorial();
}

void BossTutorialController::OpenTutorial() {
    TutorialInfoManager::Instance()->RunOneOfTutorials(tutorialType);
    SurvivorLevelCameraController* cams = SurvivorLevelCameraController::Instance();
    // This routine is started on the camera controller, while the closing timer is started on this
    // object.
    cams->StartRoutine(cams->BossTutorialSeq(tutorialIndex));
    StartRoutine(CloseTutorial());
}

engine::Task BossTutorialController::CloseTutorial() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    if (!co_await engine::Seconds(3.0)) co_return;
    TutorialInfoManager::Instance()->CloseSelectedTutorial();
}
