#include "ui/TutorialInfoManager.h"

#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

using engine::Tweens;

TutorialSaveSettings* TutorialInfoManager::Mission(TutorialInfoType type) {
    for (auto& list : vantro::GlobalData::GameData()->GameDataTutorialSettings)
        if (list.LevelType == levelTypeOfTutorialInfo)
            for (auto& m : list.TutorialSaveSettings)
                if (m.TutorialInfoType == type) return &m;
    return nullptr;
}

TutorialTextStruct* TutorialInfoManager::TextOf(TutorialInfoType type) {
    for (auto& t : tutorialTextStructs)
        if (t.tutorialInfoType == type) return &t;
    return nullptr;
}

void TutorialInfoManager::RunOneOfTutorials(TutorialInfoType type) {
    if (vantro::GlobalData::GameData()->AreAllTutorialsComplete) return;
    const TutorialSaveSettings* mission = Mission(type);
    if (mission && mission->IsMissionComplete) return;
    tutorialInfoTypeHolder = type;
    TutorialTextStruct* text = TextOf(type);
    if (text) {
        if (engine::GameObject* go = text->tutorialObject.Get()) go->SetActive(true);
        if (engine::Text* label = tutorialInfoText.Get()) label->text = text->missionInfo;
    }
    if (engine::Transform* bg = tutorialInfoPanelBGObject.Get()) {
        Tweens::Kill(bg);
        bg->SetLocalScale(engine::Vec3(0.f));
        bg->gameObject()->SetActive(true);
        Tweens::Scale(bg, 1.f, bgScaleUpDuration);
    }
}

void TutorialInfoManager::CloseSelectedTutorial() {
    ::GameData& data = *vantro::GlobalData::GameData();
    if (data.AreAllTutorialsComplete) return;
    TutorialSaveSettings* mission = Mission(tutorialInfoTypeHolder);
    if (!mission || mission->IsMissionComplete) return;
    if (TutorialTextStruct* text = TextOf(tutorialInfoTypeHolder))
        if (engine::GameObject* go = text->tutorialObject.Get()) go->SetActive(false);
    mission->IsMissionComplete = true;
    SaveData();
    if (engine::Transform* bg = tutorialInfoPanelBGObject.Get()) {
        Tweens::Kill(bg);
        Tweens::Scale(bg, 0.f, bgScaleDownDuration).OnComplete([bg] { bg->gameObject()->SetActive(false); });
    }
    bool all = true;
    for (const auto& list : data.GameDataTutorialSettings)
        for (const auto& m : list.TutorialSaveSettings) all = all && m.IsMissionComplete;
    if (all) data.AreAllTutorialsComplete = true;
}

void TutorialInfoManager::SaveData() {
    SaveManager::SaveData(*vantro::GlobalData::GameData());
}
