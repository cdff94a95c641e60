#pragma once
// Authoring tags naming the slot an element of a panel row fills. Panels are
// built in code here, so nothing reads them while the game runs; they keep the
// slot names that tools and tests use to find a row's parts.
#include <cstdint>
#include <span>

#include "core/EnumName.h"
#include "platform/scene/Component.h"

enum class EnumType : std::int32_t {
    None = 0,
    PlayerWeaponPanelUIMarkerType = 1,
    PlayerUpgradePanelUIMarkerType = 2,
};

enum class PlayerWeaponPanelUIMarkerType : std::int32_t {
    SELECTED_OBJECT = 0,
    DAMAGE_FIRST_VALUE = 1,
    DAMAGE_SECOND_VALUE = 2,
    DAMAGE_GREEN_BAR = 3,
    DAMAGE_ARROW = 4,
    DAMAGE_UNLOCK_INFO = 5,
    DAMAGE_TEXT = 6,
    FIRE_RATE_FIRST_VALUE = 7,
    FIRE_RATE_SECOND_VALUE = 8,
    FIRE_RATE_GREEN_BAR = 9,
    FIRE_RANGE_FIRST_VALUE = 10,
    FIRE_RANGE_SECOND_VALUE = 11,
    FIRE_RANGE_GREEN_BAR = 12,
    UNLOCK_BUTTON = 13,
    UNLOCK_BUTTON_TEXT = 14,
    UPGRADE_BUTTON = 15,
    UPGRADE_BUTTON_TEXT = 16,
};

enum class PlayerUpgradePanelUIMarkerType : std::int32_t {
    CURRENT_VALUE_TEXT = 0,
    INCRASE_VALUE_TEXT = 1,
    COST_VALUE_TEXT = 2,
    UPGRADE_BUTTON = 3,
};

class Marker : public engine::Component {
public:
    ::EnumType selectedEnumType = ::EnumType::None;
    std::int32_t selectedValue = 0;
};
