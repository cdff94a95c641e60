#pragma once
// One gesture panel (tap, swerve, joystick ...) under a TutorialManager. A
// visible panel hides itself at the first press of the primary pointer, so a
// tap ends it early.
#include <cstdint>

#include <span>

#include "core/EnumName.h"
#include "core/GameEnums.h"
#include "platform/scene/Behaviour.h"

enum class TutorialType : std::int32_t {
    None = 0,
    Swerve = 1,
    Joystick = 2,
    Tap = 3,
    TapAndHold = 4,
    Drag = 5,
    Draw = 6,
    DragAndRelease = 7,
};

inline constexpr EnumEntry<TutorialType> kTutorialTypeEntries[] = {
    {TutorialType::None, "None"},
    {TutorialType::Swerve, "Swerve"},
    {TutorialType::Joystick, "Joystick"},
    {TutorialType::Tap, "Tap"},
    {TutorialType::TapAndHold, "TapAndHold"},
    {TutorialType::Drag, "Drag"},
    {TutorialType::Draw, "Draw"},
    {TutorialType::DragAndRelease, "DragAndRelease"},
};
constexpr std::span<const EnumEntry<TutorialType>> EnumEntries(TutorialType) {
    return kTutorialTypeEntries;
}

class TutorialPanel : public engine::Behaviour {
public:
    TutorialType type = TutorialType::None;
    TutorialType Type() const { return type; }

    void OnEnable() override;
    void Update() override;
    void Close();

private:
    std::uint64_t shownFrame_ = 0;
};
