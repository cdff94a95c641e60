#include "ui/TutorialPanel.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "ui/GamePause.h"

void TutorialPanel::OnEnable() {
    shownFrame_ = engine::Time::frameCount();
}

void TutorialPanel::Update() {
    // The press that opened the panel (a tap to start) must not close it in the same frame.
    if (engine::Time::frameCount() == shownFrame_) return;
    if (GamePause::IsPaused()) return;
    if (engine::Input::GetMouseButtonDown(0)) Close();
}

void TutorialPanel::Close() {
    gameObject()->SetActive(false);
}
