#pragma once
// The settings card: sound (the record's flag), haptics (through the
// game's HapticToggle), reduced motion and large text (the settings file).
// Each switch shows the current state whenever the card opens.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class Toggle;
}

class SettingsPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> reducedMotionToggle;
    engine::Ref<engine::Toggle> largeTextToggle;

    void Awake() override;
    void OnEnable() override;

    static void SetSound(bool on);
    static void SetReducedMotion(bool on);
    static void SetLargeText(bool on);

private:
    void Refresh();
};
