#pragma once
// A planet's mining economy per mining level: upgrade price, store capacity
// and the rate of mined pieces.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

struct MininAreaDataVariables {
    // Label only.
    std::string Level;
    // Price of the upgrade to the next mining level.
    float Cost = 0.f;
    // Most pieces the planet's store holds.
    float Capacity = 0.f;
    // Pieces gained every PerMinute minutes at multiplier 1.
    float PieceGainAmount = 0.f;
    std::int32_t PerMinute = 0;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(MininAreaDataVariables, Level),
                               RECORD_FIELD(MininAreaDataVariables, Cost),
                               RECORD_FIELD(MininAreaDataVariables, Capacity),
                               RECORD_FIELD(MininAreaDataVariables, PieceGainAmount),
                               RECORD_FIELD(MininAreaDataVariables, PerMinute));
    }
};

class MiningAreaData {
public:
    // Authoring switch; not read.
    bool SetOnTheEditor = false;
    // Seconds between two mining gains.
    float GainRepeatRate = 0.f;
    bool UseWorkerCountMultiplier = false;
    bool UseMiningAreaCountMultiplier = false;
    // One row per mining level (the row index is the level).
    std::vector<::MininAreaDataVariables> MininAreaDataVariables;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(MiningAreaData, SetOnTheEditor),
                               RECORD_FIELD(MiningAreaData, GainRepeatRate),
                               RECORD_FIELD(MiningAreaData, UseWorkerCountMultiplier),
                               RECORD_FIELD(MiningAreaData, UseMiningAreaCountMultiplier),
                               RECORD_FIELD(MiningAreaData, MininAreaDataVariables));
    }
};
