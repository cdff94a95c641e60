#pragma once
// The base planets' collect, sell and hold-to-activate areas and the caged
// workers: placed on the layout's spots, tuned by assets/config/BaseLevelAreas.json.
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

struct BaseLevelContext;

// Where the jump area of a planet leads.
struct BaseLevelJumpSettings {
    ::PlanetType PlanetType = ::PlanetType::PLANET_1;
    ::LevelNames loadLevel = ::LevelNames::SurvivorLevel_1;
    std::int32_t nextLevelIndex = 1;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(BaseLevelJumpSettings, PlanetType),
                               RECORD_FIELD(BaseLevelJumpSettings, loadLevel),
                               RECORD_FIELD(BaseLevelJumpSettings, nextLevelIndex));
    }
};

struct BaseLevelAreasSettings {
    // Pool 0 holds the stacked pieces (at least the largest capacity in whole pieces), pool 1 the coins.
    std::int32_t piecePoolSize = 600;
    std::int32_t coinPoolSize = 45;
    // The collect area's stack: a grid of slots per layer.
    std::int32_t stackColumns = 5;
    std::int32_t stackRows = 5;
    float stackSpacing = 0.42f;
    float pieceScale = 0.4f;
    float signPulseIncrease = 0.12f;
    float signPulseDuration = 0.45f;
    float sellFillDuration = 1.2f;
    float panelFillDuration = 1.f;
    float jumpFillDuration = 1.5f;
    float rocketFillDuration = 1.5f;
    float cageFillDuration = 1.5f;
    float ropeConnectTime = 2.f;
    // How far above the jump pad the player flies before the scene changes.
    float flyHeight = 60.f;
    float coinScale = 0.32f;
    std::vector<BaseLevelJumpSettings> jumps;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(BaseLevelAreasSettings, piecePoolSize),
                               RECORD_FIELD(BaseLevelAreasSettings, coinPoolSize),
                               RECORD_FIELD(BaseLevelAreasSettings, stackColumns),
                               RECORD_FIELD(BaseLevelAreasSettings, stackRows),
                               RECORD_FIELD(BaseLevelAreasSettings, stackSpacing),
                               RECORD_FIELD(BaseLevelAreasSettings, pieceScale),
                               RECORD_FIELD(BaseLevelAreasSettings, signPulseIncrease),
                               RECORD_FIELD(BaseLevelAreasSettings, signPulseDuration),
                               RECORD_FIELD(BaseLevelAreasSettings, sellFillDuration),
                               RECORD_FIELD(BaseLevelAreasSettings, panelFillDuration),
                               RECORD_FIELD(BaseLevelAreasSettings, jumpFillDuration),
                               RECORD_FIELD(BaseLevelAreasSettings, rocketFillDuration),
                               RECORD_FIELD(BaseLevelAreasSettings, cageFillDuration),
                               RECORD_FIELD(BaseLevelAreasSettings, ropeConnectTime),
                               RECORD_FIELD(BaseLevelAreasSettings, flyHeight),
                               RECORD_FIELD(BaseLevelAreasSettings, coinScale),
                               RECORD_FIELD(BaseLevelAreasSettings, jumps));
    }
};

namespace BaseLevelAreas {
void Build(const BaseLevelContext& ctx);
}
