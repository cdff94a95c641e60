#pragma once
// Haptic feedback: preset patterns played on the device, and the player's
// on/off switch, kept in GameData.haptic (saved with the next save).
#include <cstdint>
#include <span>

#include "core/EnumName.h"
#include "platform/scene/Event.h"

namespace vantro::HapticKit {

enum class HapticType : std::int32_t {
    Failure = 0,
    HeavyImpact = 1,
    LightImpact = 2,
    MediumImpact = 3,
    RigidImpact = 4,
    Selection = 5,
    SoftImpact = 6,
    Success = 7,
    Warning = 8,
};
inline constexpr EnumEntry<HapticType> kHapticTypeEntries[] = {
    {HapticType::Failure, "Failure"},         {HapticType::HeavyImpact, "HeavyImpact"},
    {HapticType::LightImpact, "LightImpact"}, {HapticType::MediumImpact, "MediumImpact"},
    {HapticType::RigidImpact, "RigidImpact"}, {HapticType::Selection, "Selection"},
    {HapticType::SoftImpact, "SoftImpact"},   {HapticType::Success, "Success"},
    {HapticType::Warning, "Warning"},
};
constexpr std::span<const EnumEntry<HapticType>> EnumEntries(HapticType) {
    return kHapticTypeEntries;
}

class Haptic {
public:
    static inline engine::Event<> OnEnableStateChanged;

    // Plays the preset (the device's own switch decides whether it is felt).
    static void Play(HapticType type);
    static void Stop();
    static bool IsPlaying();

    static bool IsEnable();
    // Stores the switch, hands it to the device at once, then tells listeners.
    static void SetIsEnable(bool value);

    // Hands the switch to the device: at application start and again once the
    // save file has been loaded (so a saved "off" holds from the first level on).
    static void InitializeHaptic();
};

}  // namespace vantro::HapticKit
