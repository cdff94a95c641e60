/*
 * Shows the win banner when the showWinPanel event fires and moves on to the next level from its
 * button, listening only while enabled.
 */
#include "ui/WinPanel.h"

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/SDKEventManager.h"
#include "platform/ui/Button.h"
#include "ui/ComfortSettings.h"
#include "ui/GameSounds.h"

void WinPanel::Awake() {
    if (engine::Button* b = nextButton.Get())
        b->onClick.AddListener([self = engine::Ref<WinPanel>(this)] {
            // The listener holds a Ref and looks it up per click, so a click after the panel is
            // gone does nothing.
            if (WinPanel* panel = self.Get()) panel->NextButtonClicked();
        });
}

void WinPanel::OnEnable() {
    EventManager::showWinPanel.Add(this, &WinPanel::Open);
}

void WinPanel::OnDisable() {
    EventManager::showWinPanel.Remove(this, &WinPanel::Open);
}

void WinPanel::Open() {
    engine::GameObject* w = panelWrapper.Get();
    GameSounds::Play(Sfx::Banner);
    if (!w) return;
    w->SetActive(true);
    ComfortSettings::PopIn(w->transform(), kOpenSeconds);
}

void WinPanel::Close() {
    if (engine::GameObject* w = panelWrapper.Get()) w->SetActive(false);
}

void WinPanel::NextButtonClicked() {
    // Nothing in this class clears the flag, so a double click cannot report the win twice or skip
    // a level.
    if (buttonClicked) return;
    buttonClicked = true;
    SDKEventManager::SendWinGame();
    LevelManager::LoadNextLevel();
}
