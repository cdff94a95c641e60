#pragma once
// How fast workers walk and dig, by the planet's mining level.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

struct WorkerAutoSettings {
    IncreaseType ValueIncreaseType = IncreaseType::LINEAR;
    float ValueIncreaseAmount = 0.f;
    float BaseValue = 0.f;
    bool UseClamp = false;
    float ClampMin = 0.f;
    float ClampMax = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(WorkerAutoSettings, ValueIncreaseType),
            RECORD_FIELD(WorkerAutoSettings, ValueIncreaseAmount),
            RECORD_FIELD(WorkerAutoSettings, BaseValue), RECORD_FIELD(WorkerAutoSettings, UseClamp),
            RECORD_FIELD(WorkerAutoSettings, ClampMin), RECORD_FIELD(WorkerAutoSettings, ClampMax));
    }
};

class WorkerData {
public:
    // Walking speed.
    WorkerAutoSettings SpeedSettings;
    // Upper bound of the random seconds added to each digging wait.
    float WorkSpeedRandomIncreaser = 0.f;
    // Working speed.
    WorkerAutoSettings WorkSettings;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(WorkerData, SpeedSettings),
                               RECORD_FIELD(WorkerData, WorkSpeedRandomIncreaser),
                               RECORD_FIELD(WorkerData, WorkSettings));
    }
};
