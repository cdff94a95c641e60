/*
 * Ties the panel's event handlers to the time it is enabled: each handler added in OnEnable is
 * removed in OnDisable with the same method pointer, so a new subscription needs its matching
 * removal. The joystick reference is looked up on every call, and an empty one makes the call do
 * nothing.
 */
#include "ui/InGamePanel.h"

#include "core/EventManager.h"
#include "platform/ui/FloatingJoystick.h"
#include "ui/TapToStartPanel.h"

void InGamePanel::OnEnable() {
    EventManager::showWinPanel.Add(this, &InGamePanel::Close);
    EventManager::showFailPanel.Add(this, &InGamePanel::Close);
    EventManager::resetJoystickInput.Add(this, &InGamePanel::ResetInput);
    if (levelType == LevelType::BASE) TapToStartPanel::Instance()->isCanStart = true;
}

void InGamePanel::OnDisable() {
    EventManager::showWinPanel.Remove(this, &InGamePanel::Close);
    EventManager::showFailPanel.Remove(this, &InGamePanel::Close);
    EventManager::resetJoystickInput.Remove(this, &InGamePanel::ResetInput);
}

void InGamePanel::SetJoystick(bool flag) {
    if (engine::FloatingJoystick* j = joystick.Get()) j->SetShown(flag);
}

void InGamePanel::Close() {
    gameObject()->SetActive(false);
}

void InGamePanel::ResetInput() {
    if (engine::FloatingJoystick* j = joystick.Get()) j->Recenter();
}
