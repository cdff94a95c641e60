#pragma once
// The mission hints: one hint at a time, completed hints never come back.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

struct TutorialTextStruct {
    std::string tutorialTypeName;
    TutorialInfoType tutorialInfoType = TutorialInfoType::JUMP_INTO_SPACE;
    engine::Ref<engine::GameObject> tutorialObject;
    std::string missionInfo;
};

struct TutorialSaveSettings;

class TutorialInfoManager : public MonoSingleton<TutorialInfoManager> {
public:
    LevelType levelTypeOfTutorialInfo = LevelType::BASE;
    engine::Ref<engine::Transform> tutorialInfoPanelBGObject;
    engine::Ref<engine::Text> tutorialInfoText;
    std::vector<TutorialTextStruct> tutorialTextStructs;
    float bgScaleUpDuration = 0.3f;
    float textScaleUpValue = 1.08f;
    float textScaleUpDuration = 0.6f;
    float bgScaleDownDuration = 0.25f;
    TutorialInfoType tutorialInfoTypeHolder = TutorialInfoType::JUMP_INTO_SPACE;

    void RunOneOfTutorials(TutorialInfoType tutorialInfoType);
    void CloseSelectedTutorial();
    void SaveData();

private:
    TutorialSaveSettings* Mission(TutorialInfoType type);
    TutorialTextStruct* TextOf(TutorialInfoType type);
};
