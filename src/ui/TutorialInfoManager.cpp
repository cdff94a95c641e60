/*
 * Shows one mission hint at a time and records when it is done. RunOneOfTutorials looks the hint
 * up in the progress record, makes it current in tutorialInfoTypeHolder, then fills the panel and
 * animates it through BackgroundEffect. CloseSelectedTutorial takes no argument: it completes
 * whatever mission the holder names, so a hint must be started before it is closed. Growing and
 * shrinking share one tween handle, which lets either stop the other.
 */
#include "ui/TutorialInfoManager.h"

#include "core/EnumName.h"
#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "ui/ComfortSettings.h"

using engine::Tweens;
using engine::Vec3;

namespace {
// The game record must exist before a hint is started or closed.
GameData& Data() {
    return *vantro::GlobalData::GameData();
}

void SetObjectShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

// Empty lists count as complete, since only an unfinished mission gives false.
bool EveryMissionComplete(const GameData& data) {
    for (const auto& list : data.GameDataTutorialSettings)
        for (const auto& mission : list.TutorialSaveSettings)
            if (!mission.IsMissionComplete) return false;
    return true;
}
}  // namespace

void TutorialInfoManager::Awake() {
    // Pointers belong to their hint alone: none shows before its hint starts.
    for (auto& t : tutorialTextStructs) SetObjectShown(t.tutorialObject, false);
    if (engine::Transform* bg = tutorialInfoPanelBGObject.Get()) bg->gameObject()->SetActive(false);

    if (levelTypeOfTutorialInfo == LevelType::SURVIVOR) {
        // Only the holder is set: no hint shows until RunOneOfTutorials is called.
        tutorialInfoTypeHolder = TutorialInfoType::CATCH_THE_ALIENS;
        return;
    }
    GameData& data = Data();
    RunOneOfTutorials(TutorialInfoType::JUMP_INTO_SPACE);
    const TutorialSaveSettings* jump = data.FindTutorial(LevelType::BASE, TutorialInfoType::JUMP_INTO_SPACE);
    if (jump && jump->IsMissionComplete) RunOneOfTutorials(TutorialInfoType::SELL_HUNTED_ALIEN_STARS);
    // The hint started last wins, so the first unfinished mission of list 0 replaces whatever the
    // two calls above showed. If that hint is already up, it only starts its animation again.
    if (GameDataTutorialSettings* list =
            EntryAt(data.GameDataTutorialSettings, 0, "GameDataTutorialSettings")) {
        for (const auto& mission : list->TutorialSaveSettings) {
            if (mission.IsMissionComplete) continue;
            RunOneOfTutorials(mission.TutorialInfoType);
            break;
        }
    }
}

// The first match wins. The pointer goes into tutorialTextStructs, so it holds only until that
// vector changes size.
TutorialTextStruct* TutorialInfoManager::FindText(TutorialInfoType type) {
    for (auto& t : tutorialTextStructs)
        if (t.tutorialInfoType == type) return &t;
    return nullptr;
}

void TutorialInfoManager::RunOneOfTutorials(TutorialInfoType tutorialInfoType) {
    GameData& data = Data();
    if (data.AreAllTutorialsComplete) return;
    const TutorialSaveSettings* mission = data.FindTutorial(levelTypeOfTutorialInfo, tutorialInfoType);
    if (!mission || mission->IsMissionComplete) return;

    tutorialInfoBGTween.Kill();
    // A replaced hint can no longer be closed, so its pointer must not linger.
    if (showing_ && tutorialInfoTypeHolder != tutorialInfoType)
        if (TutorialTextStruct* previous = FindText(tutorialInfoTypeHolder))
            SetObjectShown(previous->tutorialObject, false);
    // Made current even when no text is found below, so CloseSelectedTutorial can still complete
    // the mission.
    tutorialInfoTypeHolder = tutorialInfoType;

    TutorialTextStruct* text = FindText(tutorialInfoType);
    if (!text) {
        engine::Log::Error("Tutorials: the scene has no hint text for {}; the hint is not shown",
                           EnumName(tutorialInfoType));
        return;
    }
    SetObjectShown(text->tutorialObject, true);
    if (engine::Text* label = tutorialInfoText.Get()) label->text = text->missionInfo;
    showing_ = true;
    BackgroundEffect();
}

void TutorialInfoManager::BackgroundEffect() {
    if (engine::Transform* bg = tutorialInfoPanelBGObject.Get()) {
        bg->SetLocalScale(Vec3(0.f));
        bg->gameObject()->SetActive(true);
        const bool punch = ComfortSettings::PunchAllowed();
        tutorialInfoBGTween = Tweens::Scale(bg, 1.f, ComfortSettings::TweenSeconds(bgScaleUpDuration))
                                  .SetEase(punch ? engine::Ease::OutBack : engine::Ease::OutQuad);
    }
    if (engine::Text* label = tutorialInfoText.Get()) {
        // A restarted hint must not stack a second endless pulse on the text.
        tutorialInfoTextTween.Kill();
        // A killed pulse can leave the text at a size between 1 and textScaleUpValue; the next
        // pulse must start from 1.
        label->transform()->SetLocalScale(Vec3(1.f));
        // The hint's endless pulse is motion for its own sake: a still hint reads as well.
        if (!ComfortSettings::PunchAllowed()) return;
        // With the default values the text grows to 1.08 in 0.6 s and shrinks back in another 0.6
        // s, a cycle of 1.2 s.
        tutorialInfoTextTween = Tweens::Scale(label->transform(), textScaleUpValue, textScaleUpDuration)
                                    .SetEase(engine::Ease::InOutSine)
                                    .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void TutorialInfoManager::CloseSelectedTutorial() {
    GameData& data = Data();
    if (data.AreAllTutorialsComplete) return;
    TutorialSaveSettings* mission = data.FindTutorial(levelTypeOfTutorialInfo, tutorialInfoTypeHolder);
    if (!mission || mission->IsMissionComplete) return;

    if (TutorialTextStruct* text = FindText(tutorialInfoTypeHolder))
        SetObjectShown(text->tutorialObject, false);
    // The save below writes the record, so the mark has to be set first.
    mission->IsMissionComplete = true;
    SaveData();

    tutorialInfoBGTween.Kill();
    tutorialInfoTextTween.Kill();
    showing_ = false;
    if (engine::Text* label = tutorialInfoText.Get()) label->transform()->SetLocalScale(Vec3(1.f));
    if (engine::Transform* bg = tutorialInfoPanelBGObject.Get()) {
        engine::GameObject* bgObject = bg->gameObject();
        // The panel is switched off only once the shrink has finished. A hint started before that
        // kills this tween through the shared handle and grows the panel from zero.
        tutorialInfoBGTween =
            Tweens::Scale(bg, 0.f, ComfortSettings::TweenSeconds(bgScaleDownDuration))
                .SetEase(ComfortSettings::PunchAllowed() ? engine::Ease::InBack : engine::Ease::InQuad)
                .OnComplete([bgObject] { bgObject->SetActive(false); });
    }
    // From here on RunOneOfTutorials and CloseSelectedTutorial return at their first check.
    if (EveryMissionComplete(data)) data.AreAllTutorialsComplete = true;
}

void TutorialInfoManager::SaveData() {
    SaveManager::SaveData(Data());
}
