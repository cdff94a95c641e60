#pragma once
// Where a base planet's areas stand and the scene values of its economy,
// authored per planet in assets/config/BaseLevelLayout_<PLANET>.json.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

// A place on the planet: polar angle from the top where the player lands, then azimuth (degrees).
struct BaseSpotLayout {
    std::string name;
    float polar = 0.f;
    float azimuth = 0.f;
    float clearance = 2.5f;  // world units kept free of decoration

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(BaseSpotLayout, name), RECORD_FIELD(BaseSpotLayout, polar),
                               RECORD_FIELD(BaseSpotLayout, azimuth),
                               RECORD_FIELD(BaseSpotLayout, clearance));
    }
};

// One mining area: its mine spot, the pad that pays for it and its price.
struct BaseMiningAreaLayout {
    ::MiningAreaType MiningAreaType = ::MiningAreaType::AREA_1;
    std::string mineSpot;
    std::string payInSpot;
    float areaCost = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(BaseMiningAreaLayout, MiningAreaType), RECORD_FIELD(BaseMiningAreaLayout, mineSpot),
            RECORD_FIELD(BaseMiningAreaLayout, payInSpot), RECORD_FIELD(BaseMiningAreaLayout, areaCost));
    }
};

struct BaseLevelLayout {
    std::string Planet;
    ::PlanetType PlanetType = ::PlanetType::PLANET_1;
    // Data assets of the planet's economy.
    std::string miningAreaData = "MiningAreaData";
    std::string workerData = "WorkerData";
    // Seconds a pay-in pad takes to drain a whole price.
    float transactionDuration = 3.f;
    // Dig spots per mining area (every area of a planet has the same number), on a ring.
    std::int32_t digSpotsPerArea = 4;
    float digSpotRingRadius = 1.5f;
    // Worker objects in the scene; rescued workers beyond this wait outside.
    std::int32_t workerSlots = 8;
    // Where the workers drop what they dug (a spot name).
    std::string stackSpot = "CollectArea";
    std::string upgradeSpot = "MiningUpgradeArea";
    std::vector<BaseSpotLayout> spots;
    std::vector<BaseMiningAreaLayout> miningAreas;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(BaseLevelLayout, Planet), RECORD_FIELD(BaseLevelLayout, PlanetType),
            RECORD_FIELD(BaseLevelLayout, miningAreaData), RECORD_FIELD(BaseLevelLayout, workerData),
            RECORD_FIELD(BaseLevelLayout, transactionDuration),
            RECORD_FIELD(BaseLevelLayout, digSpotsPerArea), RECORD_FIELD(BaseLevelLayout, digSpotRingRadius),
            RECORD_FIELD(BaseLevelLayout, workerSlots), RECORD_FIELD(BaseLevelLayout, stackSpot),
            RECORD_FIELD(BaseLevelLayout, upgradeSpot), RECORD_FIELD(BaseLevelLayout, spots),
            RECORD_FIELD(BaseLevelLayout, miningAreas));
    }

    // The planet's layout asset, loaded once per process.
    static const BaseLevelLayout& For(::PlanetType planet);
    const BaseSpotLayout* FindSpot(std::string_view spotName) const;
};
