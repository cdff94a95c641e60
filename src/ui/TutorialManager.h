#pragma once
// Gesture panels shown for a few seconds on the first levels. The manager
// collects every TutorialPanel among its children (inactive ones included),
// hides them, and on the hub's openTutorial event plays the scene's default
// gesture while the level counts as a tutorial level.
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Task.h"
#include "ui/TutorialPanel.h"

class TutorialManager : public engine::Behaviour {
public:
    float duration = 3.f;
    TutorialType tutorialType = TutorialType::Joystick;
    std::vector<engine::Ref<TutorialPanel>> tutorialPanels;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void PlayTutorial(TutorialType type, float duration);
    void CloseTutorial(TutorialType type);
    void OpenDefaultTutorial();
    // levelTextValue <= GameSettings.tutorialLevelCount.
    bool IsTutorialLevel() const;
    TutorialPanel* GetTutorialPanel(TutorialType type) const;
    void CloseAllPanels();

private:
    engine::Task ShowFor(TutorialType type, float seconds);
    engine::Routine showRoutine_;
};

// The static front: forwards to the registered manager (a scene's manager
// registers itself when it wakes). Without one, calls log and do nothing.
struct TutorialManagement {
    static inline engine::Ref<TutorialManager> manager;
    static void RegisterManager(TutorialManager* manager);
    static void PlayTutorial(TutorialType type, float duration);
    static void CloseTutorial(TutorialType type);
};
