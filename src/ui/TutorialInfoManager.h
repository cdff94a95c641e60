#pragma once
// Mission hints: one line of text on a background panel (and optionally a
// pointer object in the scene) per TutorialInfoType, shown until the action it
// asks for is done, then marked complete in the progress record and never
// shown again. The game's flow decides when a hint starts (RunOneOfTutorials)
// and when it is done (CloseSelectedTutorial). One manager per level scene.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

struct TutorialTextStruct {
    std::string tutorialTypeName;
    TutorialInfoType tutorialInfoType = TutorialInfoType::JUMP_INTO_SPACE;
    // Shown while the hint is current (an arrow over the place to go); may be empty.
    engine::Ref<engine::GameObject> tutorialObject;
    std::string missionInfo;
};

class TutorialInfoManager : public MonoSingleton<TutorialInfoManager> {
public:
    LevelType levelTypeOfTutorialInfo = LevelType::BASE;
    engine::Ref<engine::Transform> tutorialInfoPanelBGObject;
    engine::Ref<engine::Text> tutorialInfoText;
    std::vector<TutorialTextStruct> tutorialTextStructs;
    float bgScaleUpDuration = 0.35f;
    float textScaleUpValue = 1.08f;
    float textScaleUpDuration = 0.6f;
    float bgScaleDownDuration = 0.25f;
    engine::Tween tutorialInfoBGTween;
    engine::Tween tutorialInfoTextTween;
    // The current hint; closing always completes this one.
    TutorialInfoType tutorialInfoTypeHolder = TutorialInfoType::JUMP_INTO_SPACE;

    // Base scenes show the first hint the player still owes; survivor scenes
    // wait for the tap-to-start sequence.
    void Awake() override;

    // Starts a hint unless all are done or this one is complete already.
    void RunOneOfTutorials(TutorialInfoType tutorialInfoType);
    // Completes the current hint (saved at once) and hides the panel.
    void CloseSelectedTutorial();
    void BackgroundEffect();
    void SaveData();

    // True while a hint is on screen (started and not yet closed).
    bool IsShowing() const { return showing_; }

private:
    TutorialTextStruct* FindText(TutorialInfoType type);
    bool showing_ = false;
};
