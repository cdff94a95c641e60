#pragma once
// The tap-to-start panel: its button is hidden while the rocket sequences play.
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

class TapToStartPanel : public MonoSingleton<TapToStartPanel> {
public:
    engine::Ref<engine::GameObject> tapToStartButton;
    bool isCanStart = false;

    void SetTapToStartButtonActive(bool isActive);
};
