#pragma once
// Pausing the level: Escape, a gamepad's start button or the window losing
// focus stop game time (time scale 0) and the controls (every floating
// joystick of the scene is switched off, so neither a finger nor the keys
// steer), and open the pause panel. Resume gives back the time scale that was
// in force and the controls. Panels of the pause run on unscaled time.
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class GameObject;
class FloatingJoystick;
}  // namespace engine

class GamePause : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> settingsPanel;
    // The gear on the HUD: hidden while paused (the pause panel has its own).
    engine::Ref<engine::GameObject> gearButton;

    // The pause and settings panels' pop-in (shortened under reduced motion).
    static constexpr float kOpenSeconds = 0.22f;

    // The pause of the running scene, or null.
    static GamePause* Instance();
    static bool IsPaused();
    // The window lost focus: the running level pauses (if it has a pause).
    static void OnFocusLost();

    void Pause();
    void Resume();
    bool paused() const { return paused_; }
    // The gear: settings over a paused game; closing them resumes.
    void OpenSettingsFromHud();
    void OpenSettings();
    void CloseSettings();
    // Saves the record and ends the game.
    void SaveAndQuit();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetControls(bool enabled);
    void Show(engine::GameObject* panel, bool show);

    bool paused_ = false;
    bool settingsFromHud_ = false;
    float scaleBefore_ = 1.f;
    std::vector<engine::Ref<engine::FloatingJoystick>> disabled_;
};
