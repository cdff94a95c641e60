#pragma once
// One upgrade kind's costs and values (fuel, speed, armor or income), from a
// table per level or from a formula (CalculateLinear / CalculatePercent).
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

struct IncrementalManualSettings {
    // Label only.
    std::string LevelIndex;
    // Money needed to buy the next upgrade while at this level.
    float IncrementalCostValue = 0.f;
    // The upgrade's effective value at this level.
    float IncrementalNextValue = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(IncrementalManualSettings, LevelIndex),
                               RECORD_FIELD(IncrementalManualSettings, IncrementalCostValue),
                               RECORD_FIELD(IncrementalManualSettings, IncrementalNextValue));
    }
};

struct IncrementalAutoSettings {
    // Growth of the cost per level: an amount (LINEAR) or a percent (PERCENTILE).
    IncreaseType CostIncreaseType = IncreaseType::LINEAR;
    float CostIncreaseValue = 0.f;
    // Cost at level 0.
    float BaseCost = 0.f;
    bool UseCostClamp = false;
    float CostClampMin = 0.f;
    float CostClampMax = 0.f;
    // Growth of the effective value.
    IncreaseType ValueIncreaseType = IncreaseType::LINEAR;
    float ValueIncreaseAmount = 0.f;
    // Effective value at level 0.
    float BaseValue = 0.f;
    bool UseClamp = false;
    float ClampMin = 0.f;
    float ClampMax = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(IncrementalAutoSettings, CostIncreaseType),
            RECORD_FIELD(IncrementalAutoSettings, CostIncreaseValue),
            RECORD_FIELD(IncrementalAutoSettings, BaseCost),
            RECORD_FIELD(IncrementalAutoSettings, UseCostClamp),
            RECORD_FIELD(IncrementalAutoSettings, CostClampMin),
            RECORD_FIELD(IncrementalAutoSettings, CostClampMax),
            RECORD_FIELD(IncrementalAutoSettings, ValueIncreaseType),
            RECORD_FIELD(IncrementalAutoSettings, ValueIncreaseAmount),
            RECORD_FIELD(IncrementalAutoSettings, BaseValue), RECORD_FIELD(IncrementalAutoSettings, UseClamp),
            RECORD_FIELD(IncrementalAutoSettings, ClampMin), RECORD_FIELD(IncrementalAutoSettings, ClampMax));
    }
};

struct PlayerIncrementalSettings {
    // Which of the two gives costs and values.
    ::IncrementalUseType IncrementalUseType = ::IncrementalUseType::MANUAL;
    ::IncrementalAutoSettings IncrementalAutoSettings;
    // One row per upgrade level, from level 0.
    std::vector<::IncrementalManualSettings> IncrementalManualSettings;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(PlayerIncrementalSettings, IncrementalUseType),
                               RECORD_FIELD(PlayerIncrementalSettings, IncrementalAutoSettings),
                               RECORD_FIELD(PlayerIncrementalSettings, IncrementalManualSettings));
    }
};

class PlayerIncrementalData {
public:
    // Authoring switch; not read.
    bool SetLevelNames = false;
    PlayerIncrementalSettings settings;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(PlayerIncrementalData, SetLevelNames),
                               RECORD_FIELD(PlayerIncrementalData, settings));
    }
};
