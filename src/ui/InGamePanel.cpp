#include "ui/InGamePanel.h"

#include "core/EventManager.h"
#include "platform/ui/FloatingJoystick.h"
#include "ui/TapToStartPanel.h"

void InGamePanel::OnEnable() {
    EventManager::showWinPanel.Add<&InGamePanel::Close>(this);
    EventManager::showFailPanel.Add<&InGamePanel::Close>(this);
    EventManager::resetJoystickInput.Add<&InGamePanel::ResetInput>(this);
    if (levelType == LevelType::BASE) TapToStartPanel::Instance()->isCanStart = true;
}

void InGamePanel::OnDisable() {
    EventManager::showWinPanel.Remove<&InGamePanel::Close>(this);
    EventManager::showFailPanel.Remove<&InGamePanel::Close>(this);
    EventManager::resetJoystickInput.Remove<&InGamePanel::ResetInput>(this);
}

void InGamePanel::SetJoystick(bool flag) {
    engine::FloatingJoystick* stick = Joystick.Get();
    if (!stick) return;
    if (!flag) ResetInput();
    stick->gameObject()->SetActive(flag);
}

void InGamePanel::Close() {
    gameObject()->SetActive(false);
}

void InGamePanel::ResetInput() {
    if (engine::FloatingJoystick* stick = Joystick.Get()) stick->Recenter();
}
