#pragma once
// Mission hints: one hint at a time, each a TutorialInfoType; a hint closed
// after its action is marked complete in the progress record and never shown
// again.
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"

class TutorialInfoManager : public MonoSingleton<TutorialInfoManager> {
public:
    // Starts the hint unless it (or every hint) is complete.
    void RunOneOfTutorials(TutorialInfoType tutorialInfoType);
    // Completes the current hint.
    void CloseSelectedTutorial();

    bool hasSelectedTutorial = false;
    TutorialInfoType selectedTutorialInfoType = TutorialInfoType::JUMP_INTO_SPACE;
};
