/*
 * Puts up the fail panel while this behaviour is enabled to hear the event, and on retry reports
 * the failed game before it reloads the level.
 */
#include "ui/FailPanel.h"

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/SDKEventManager.h"
#include "platform/ui/Button.h"
#include "ui/ComfortSettings.h"

void FailPanel::Awake() {
    if (engine::Button* b = retryButton.Get())
        b->onClick.AddListener([self = engine::Ref<FailPanel>(this)] {
            if (FailPanel* panel = self.Get()) panel->RetryButtonClicked();
        });
}

void FailPanel::OnEnable() {
    EventManager::showFailPanel.Add(this, &FailPanel::Open);
}

void FailPanel::OnDisable() {
    EventManager::showFailPanel.Remove(this, &FailPanel::Open);
}

void FailPanel::Open() {
    engine::GameObject* w = panelWrapper.Get();
    if (!w) return;
    w->SetActive(true);
    ComfortSettings::PopIn(w->transform(), kOpenSeconds);
}

void FailPanel::Close() {
    if (engine::GameObject* w = panelWrapper.Get()) w->SetActive(false);
}

void FailPanel::RetryButtonClicked() {
    // The flag is not cleared again here, so further presses while the level reloads neither
    // report a second failure nor start a second load.
    if (buttonClicked) return;
    buttonClicked = true;
    SDKEventManager::SendFailGame();
    LevelManager::LoadSameLevel();
}
