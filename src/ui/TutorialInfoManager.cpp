#include "ui/TutorialInfoManager.h"

#include "core/GameData.h"
#include "core/GlobalData.h"

namespace {
TutorialSaveSettings* FindMission(TutorialInfoType type) {
    for (auto& list : vantro::GlobalData::GameData()->GameDataTutorialSettings)
        for (auto& m : list.TutorialSaveSettings)
            if (m.TutorialInfoType == type) return &m;
    return nullptr;
}
}  // namespace

void TutorialInfoManager::RunOneOfTutorials(TutorialInfoType tutorialInfoType) {
    if (vantro::GlobalData::GameData()->AreAllTutorialsComplete) return;
    TutorialSaveSettings* m = FindMission(tutorialInfoType);
    if (!m || m->IsMissionComplete) return;
    selectedTutorialInfoType = tutorialInfoType;
    hasSelectedTutorial = true;
}

void TutorialInfoManager::CloseSelectedTutorial() {
    if (!hasSelectedTutorial || vantro::GlobalData::GameData()->AreAllTutorialsComplete) return;
    hasSelectedTutorial = false;
    if (TutorialSaveSettings* m = FindMission(selectedTutorialInfoType)) m->IsMissionComplete = true;
}
