#pragma once
// The screen panels that frame a level: tap to start, the in-game panel with
// the floating joystick, the run-end banners (survivor levels), and the win
// and fail panels. Build adds those a level of that type needs, on a canvas
// of their own above the HUD.
#include "core/GameEnums.h"

namespace engine {
class Canvas;
class FloatingJoystick;
}  // namespace engine
class TapToStartPanel;
class InGamePanel;
class FeedbacksPanelManager;
class WinPanel;
class FailPanel;
class UIActiveEffectController;
namespace engine {
class Transform;
}

struct FlowPanels {
    engine::Canvas* canvas = nullptr;
    TapToStartPanel* tapToStart = nullptr;
    InGamePanel* inGame = nullptr;
    // Survivor levels only.
    FeedbacksPanelManager* feedbacks = nullptr;
    WinPanel* win = nullptr;
    FailPanel* fail = nullptr;

    // joystick: an existing stick for the in-game panel to hold (the base HUD's);
    // null makes one over the lower part of the screen.
    static FlowPanels Build(LevelType levelType, engine::FloatingJoystick* joystick = nullptr);
    // Gives a HUD panel the grow-in / shrink-away effect of the level start and the run end.
    static UIActiveEffectController* AddHudEffect(engine::Transform* panel, bool isPlayerPanel = false);
};
