#pragma once
// The settings switch for haptics. It reads as "haptics off": on means disabled.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Toggle.h"

namespace vantro::HapticKit {

class HapticToggle : public engine::Behaviour {
public:
    // The toggle on the same object when left empty.
    engine::Ref<engine::Toggle> toggle;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    void OnToggleChanged(bool isOn);

    engine::UiEvent<bool>::Handle listener_ = 0;
};

}  // namespace vantro::HapticKit
