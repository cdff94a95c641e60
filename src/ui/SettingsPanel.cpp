/*
 * Connects three switches to the sound flag of the game record and to two comfort settings. Awake
 * adds the listeners, and OnEnable reads the stored values back into the switches, so a change
 * made elsewhere while the card was closed shows at the next opening. Each setter stores the value
 * first, then has it applied, then plays the click.
 */
#include "ui/SettingsPanel.h"

#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "platform/ui/Toggle.h"
#include "ui/ComfortSettings.h"
#include "ui/GameSounds.h"

void SettingsPanel::Awake() {
    if (engine::Toggle* t = soundToggle.Get()) t->onValueChanged.AddListener([](bool on) { SetSound(on); });
    if (engine::Toggle* t = reducedMotionToggle.Get())
        t->onValueChanged.AddListener([](bool on) { SetReducedMotion(on); });
    if (engine::Toggle* t = largeTextToggle.Get())
        t->onValueChanged.AddListener([](bool on) { SetLargeText(on); });
}

void SettingsPanel::OnEnable() {
    Refresh();
}

void SettingsPanel::Refresh() {
    const ::GameData* data = vantro::GlobalData::GameData();
    // Setting a switch silently keeps its listener from running, which would save and click on
    // opening. Without a record the switch shows off.
    if (engine::Toggle* t = soundToggle.Get()) t->SetIsOnWithoutNotify(data && data->sound);
    if (engine::Toggle* t = reducedMotionToggle.Get())
        t->SetIsOnWithoutNotify(ComfortSettings::Current().reducedMotion);
    if (engine::Toggle* t = largeTextToggle.Get())
        t->SetIsOnWithoutNotify(ComfortSettings::Current().largeText);
}

void SettingsPanel::SetSound(bool on) {
    ::GameData* data = vantro::GlobalData::GameData();
    if (!data) return;
    data->sound = on;
    GameSounds::Refresh();
    GameSounds::Play(Sfx::Click);
    // The flag lives in the record: written now, so a crash never forgets the choice.
    if (SaveManager::HasLoaded(*data)) SaveManager::SaveData(*data);
}

void SettingsPanel::SetReducedMotion(bool on) {
    ComfortSettings::Current().reducedMotion = on;
    ComfortSettings::Changed();
    GameSounds::Play(Sfx::Click);
}

void SettingsPanel::SetLargeText(bool on) {
    ComfortSettings::Current().largeText = on;
    ComfortSettings::Changed();
    GameSounds::Play(Sfx::Click);
}
