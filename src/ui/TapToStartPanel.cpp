/*
 * Turns the first accepted tap into one start of the level. Update polls for a tap once isCanStart
 * is set, PanelPressed takes a press on the panel, and both hide the visual and end in StartGame.
 * StartGame latches started_, raises the start events and then branches by level type: a base
 * level opens the gesture tutorial, a survivor level runs a timed pair of hints.
 */
#include "ui/TapToStartPanel.h"

#include "core/EventManager.h"
#include "core/SDKEventManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Wait.h"
#include "ui/TutorialInfoManager.h"
#include "ui/GamePause.h"

void TapToStartPanel::Start() {
    if (levelType == LevelType::SURVIVOR) {
        if (engine::GameObject* b = tapToStartButton.Get()) b->SetActive(false);
    } else if (levelType == LevelType::BASE) {
        if (engine::GameObject* v = panelVisual.Get()) v->SetActive(showOnStart);
    }
}

void TapToStartPanel::Update() {
    if (GamePause::IsPaused()) return;  // the tap belongs to the pause panel
    if (started_ || !isCanStart || !engine::Input::GetMouseButtonDown(0)) return;
    if (engine::GameObject* v = panelVisual.Get()) v->SetActive(false);
    StartGame();
}

void TapToStartPanel::PanelPressed() {
    // A survivor level ignores presses here, so its tap has to pass the isCanStart check in
    // Update.
    if (started_ || levelType == LevelType::SURVIVOR) return;
    if (engine::GameObject* v = panelVisual.Get()) v->SetActive(false);
    StartGame();
}

void TapToStartPanel::SetTapToStartButtonActive(bool isActive) {
    if (engine::GameObject* b = tapToStartButton.Get()) b->SetActive(isActive);
}

void TapToStartPanel::StartGame() {
    // One start per scene: the tap that started the level must not start it again.
    if (started_) return;
    // Set before the events go out, so a listener that calls StartGame again returns at once.
    started_ = true;
    SDKEventManager::SendStartGame();
    EventManager::startGame.Raise();
    EventManager::OnSetUIActiveType.Raise(true);
    if (levelType == LevelType::BASE) {
        EventManager::openTutorial.Raise();
        return;
    }
    if (levelType != LevelType::SURVIVOR) return;
    TutorialInfoManager::Instance()->RunOneOfTutorials(TutorialInfoType::CATCH_THE_ALIENS);
    StartRoutine(SurvivorHints());
}

engine::Task TapToStartPanel::SurvivorHints() {
    [[maybe_unused]] const bool started = started_;  // a local keeps g++ 12 from miscompiling the waits
    // Counted from the start, the first hint closes at 2 s, the second opens at 3 s and closes at
    // 5 s. A wait that yields false ends the sequence and skips the later steps.
    if (!co_await engine::Seconds(2.0)) co_return;
    CloseRunTutorial();
    if (!co_await engine::Seconds(1.0)) co_return;
    OpenHigherTutorial();
    if (!co_await engine::Seconds(2.0)) co_return;
    CloseHigherTutorial();
}

void TapToStartPanel::CloseRunTutorial() {
    TutorialInfoManager::Instance()->CloseSelectedTutorial();
}

void TapToStartPanel::OpenHigherTutorial() {
    TutorialInfoManager::Instance()->RunOneOfTutorials(TutorialInfoType::GO_HIGHER_TO_HUNT_ALIENS);
}

void TapToStartPanel::CloseHigherTutorial() {
    TutorialInfoManager::Instance()->CloseSelectedTutorial();
}
