/*
 * Keeps a toggle and the haptics switch in step, with opposite meanings. A click goes through
 * OnToggleChanged to Haptic, whose event comes back to Refresh; the event is followed only while
 * enabled, so OnEnable also refreshes to catch changes missed meanwhile.
 */
#include "core/HapticToggle.h"

#include "core/Haptic.h"
#include "platform/scene/GameObject.h"

namespace vantro::HapticKit {

void HapticToggle::Awake() {
    if (!toggle) toggle.Reset(gameObject()->GetComponent<engine::Toggle>());
    if (engine::Toggle* t = toggle.Get())
        listener_ = t->onValueChanged.AddListener([this](bool on) { OnToggleChanged(on); });
}

void HapticToggle::OnEnable() {
    Haptic::OnEnableStateChanged.Add(this, &HapticToggle::Refresh);
    Refresh();
}

void HapticToggle::OnDisable() {
    Haptic::OnEnableStateChanged.Remove(this, &HapticToggle::Refresh);
}

void HapticToggle::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (engine::Toggle* t = toggle.Get()) t->onValueChanged.RemoveListener(listener_);
}

void HapticToggle::Refresh() {
    // Setting it without notifying keeps a refresh from calling OnToggleChanged and raising the
    // event again.
    if (engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(!Haptic::IsEnable());
}

void HapticToggle::OnToggleChanged(bool isOn) {
    Haptic::SetIsEnable(!isOn);
}

}  // namespace vantro::HapticKit
