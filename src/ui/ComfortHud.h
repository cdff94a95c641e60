#pragma once
// The level's comfort layer, over every other panel: the gear button on the
// HUD, the pause panel and the settings panel, wired to one GamePause.
#include "core/GameEnums.h"

class GamePause;
class SettingsPanel;

struct ComfortHud {
    GamePause* pause = nullptr;
    SettingsPanel* settings = nullptr;
    static ComfortHud Build(LevelType levelType);
};
