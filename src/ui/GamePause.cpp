/*
 * Keeps one pause state, changed only by Pause and Resume, which mirror each other: time scale
 * saved and restored, joysticks switched off and back on, panels swapped. Escape, the start
 * button, focus loss, the HUD gear and OnDisable all lead into that pair. Static calls reach the
 * instance that woke last, through a function-local Ref. settingsFromHud_ remembers how settings
 * were opened, so closing them either resumes play or goes back to the pause panel.
 */
#include "ui/GamePause.h"

#include "core/EventManager.h"
#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FloatingJoystick.h"
#include "ui/ComfortSettings.h"
#include "ui/GameSounds.h"

namespace {
engine::Ref<GamePause>& Current() {
    static engine::Ref<GamePause> r;
    return r;
}
}  // namespace

GamePause* GamePause::Instance() {
    return Current().Get();
}

bool GamePause::IsPaused() {
    GamePause* p = Instance();
    return p && p->paused_;
}

void GamePause::OnFocusLost() {
    if (GamePause* p = Instance(); p && p->IsActiveAndEnabled()) p->Pause();
}

void GamePause::Awake() {
    Current().Reset(this);
}

void GamePause::Update() {
    const bool toggle = engine::Input::GetKeyDown(engine::Key::Escape) ||
                        engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start);
    if (!toggle) return;
    if (!paused_)
        Pause();
    else if (engine::GameObject* s = settingsPanel.Get(); s && s->activeSelf())
        CloseSettings();  // back out one step, as a player expects of Escape
    else
        Resume();
}

void GamePause::OnDisable() {
    // A scene change while paused must not leave the next level frozen.
    if (paused_) Resume();
}

void GamePause::Pause() {
    // This guard protects scaleBefore_. If the game ran at 0.5, the first call stores 0.5; a
    // second one would store the 0 set below, and Resume would then leave the game frozen.
    if (paused_) return;
    paused_ = true;
    scaleBefore_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.f);
    SetControls(false);
    EventManager::resetJoystickInput.Raise();
    Show(gearButton.Get(), false);
    Show(pausePanel.Get(), true);
    GameSounds::Play(Sfx::Click);
}

void GamePause::Resume() {
    if (!paused_) return;
    paused_ = false;
    settingsFromHud_ = false;
    engine::Time::SetTimeScale(scaleBefore_);
    SetControls(true);
    Show(settingsPanel.Get(), false);
    Show(pausePanel.Get(), false);
    Show(gearButton.Get(), true);
}

void GamePause::OpenSettingsFromHud() {
    if (!paused_) {
        // Pause opens the pause panel as a side effect, so it is hidden again before settings
        // appear. If the game was already paused, the flag stays as it was and closing settings
        // returns to the pause panel.
        Pause();
        settingsFromHud_ = true;
        Show(pausePanel.Get(), false);
    }
    OpenSettings();
}

void GamePause::OpenSettings() {
    GameSounds::Play(Sfx::Click);
    Show(pausePanel.Get(), false);
    Show(settingsPanel.Get(), true);
}

void GamePause::CloseSettings() {
    Show(settingsPanel.Get(), false);
    if (settingsFromHud_)
        Resume();
    else
        Show(pausePanel.Get(), true);
}

void GamePause::SaveAndQuit() {
    // Quit handlers of the game save again; this one makes sure nothing earned waits on them.
    if (::GameData* data = vantro::GlobalData::GameData(); data && SaveManager::HasLoaded(*data))
        SaveManager::SaveData(*data);
    ComfortSettings::Save(ComfortSettings::Current());
    engine::Time::SetTimeScale(scaleBefore_);
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Quit();
}

void GamePause::SetControls(bool enabled) {
    if (!enabled) {
        disabled_.clear();
        if (engine::Runtime* rt = engine::Runtime::Current())
            rt->Scenes().ForEachObject([this](engine::GameObject& go) {
                // Only joysticks that are enabled now are recorded, so Resume does not switch on
                // one that was already off for another reason.
                if (auto* j = go.GetComponent<engine::FloatingJoystick>(); j && j->enabled()) {
                    j->SetEnabled(false);
                    disabled_.emplace_back(j);
                }
                return true;
            });
        return;
    }
    // The list holds Refs because a joystick may go away during the pause; entries that no longer
    // resolve are skipped.
    for (auto& ref : disabled_)
        if (engine::FloatingJoystick* j = ref.Get()) j->SetEnabled(true);
    disabled_.clear();
}

void GamePause::Show(engine::GameObject* panel, bool show) {
    if (!panel) return;
    if (!show) {
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    ComfortSettings::PopIn(panel->transform(), kOpenSeconds);
}
