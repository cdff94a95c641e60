#include "ui/TapToStartPanel.h"

void TapToStartPanel::SetTapToStartButtonActive(bool isActive) {
    if (engine::GameObject* button = tapToStartButton.Get()) button->SetActive(isActive);
}
