#pragma once
// Waits for the first tap, then starts the level: the start analytics event,
// startGame, the HUD grows in; on a base level the gesture tutorial, on a
// survivor level the two opening hints.
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"

class TapToStartPanel : public MonoSingleton<TapToStartPanel> {
public:
    bool showOnStart = true;
    // Set by the in-game panel on base levels and by the survivor player when its start delay ends.
    bool isCanStart = false;
    LevelType levelType = LevelType::BASE;
    engine::Ref<engine::GameObject> tapToStartButton;
    // What the player sees of the panel (hidden at the tap); this component stays
    // on its parent so it keeps listening while the visual is hidden.
    engine::Ref<engine::GameObject> panelVisual;

    void Start() override;
    void Update() override;

    void StartGame();
    // A press on the panel itself (its full-screen button).
    void PanelPressed();
    void SetTapToStartButtonActive(bool isActive);
    void CloseRunTutorial();
    void OpenHigherTutorial();
    void CloseHigherTutorial();

    // The level has been started (the tap is taken once).
    bool started() const { return started_; }

private:
    engine::Task SurvivorHints();
    bool started_ = false;
};
