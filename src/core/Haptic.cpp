/*
 * Turns a preset into a duration and strength for the current haptics backend, and keeps the
 * player's switch in the progress record. Play does not look at the switch itself, so the backend
 * must be given the stored value through InitializeHaptic or SetIsEnable.
 */
#include "core/Haptic.h"

#include "core/GlobalData.h"
#include "platform/services/HapticsBackend.h"

namespace vantro::HapticKit {

namespace {
// Seconds and strength of each preset: short and light for taps and hits,
// longer and firmer for outcomes.
engine::HapticPattern PatternOf(HapticType type) {
    switch (type) {
        case HapticType::Failure:
            return {0.30f, 0.80f};
        case HapticType::HeavyImpact:
            return {0.12f, 1.00f};
        case HapticType::LightImpact:
            return {0.05f, 0.30f};
        case HapticType::MediumImpact:
            return {0.08f, 0.60f};
        case HapticType::RigidImpact:
            return {0.06f, 0.90f};
        case HapticType::Selection:
            return {0.03f, 0.25f};
        case HapticType::SoftImpact:
            return {0.10f, 0.35f};
        case HapticType::Success:
            return {0.20f, 0.50f};
        case HapticType::Warning:
            return {0.25f, 0.70f};
    }
    // Reached only by a number outside the enumeration, such as a cast 9, which then feels like
    // LightImpact.
    return {0.05f, 0.30f};
}
}  // namespace

void Haptic::Play(HapticType type) {
    engine::HapticsBackend::Current().Play(PatternOf(type));
}
void Haptic::Stop() {
    engine::HapticsBackend::Current().Stop();
}
bool Haptic::IsPlaying() {
    return engine::HapticsBackend::Current().IsPlaying();
}

bool Haptic::IsEnable() {
    return GlobalData::GameData()->haptic;
}

void Haptic::SetIsEnable(bool value) {
    // Stored before the event is raised, because listeners such as HapticToggle read the value
    // back through IsEnable.
    GlobalData::GameData()->haptic = value;
    engine::HapticsBackend::Current().SetEnabled(value);
    if (OnEnableStateChanged) OnEnableStateChanged.Raise();
}

void Haptic::InitializeHaptic() {
    // Writes nothing and raises no event, unlike SetIsEnable.
    engine::HapticsBackend::Current().SetEnabled(IsEnable());
}

}  // namespace vantro::HapticKit
