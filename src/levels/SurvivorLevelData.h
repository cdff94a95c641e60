#pragma once
// The authored values of one survivor level (one per planet): the play space,
// the look of its height bands, where the boss areas stand, the return area,
// the star crystals and the difficulty factors the enemies and bosses read.
// Loaded by name ("SurvivorLevel_1", "SurvivorLevel_2") from assets/config/.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"
#include "platform/math/Math.h"

struct SurvivorPoint {
    float x = 0.f;
    float y = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(SurvivorPoint, x), RECORD_FIELD(SurvivorPoint, y));
    }
};

// A sky band: from this height up the backdrop blends towards these colours.
struct SurvivorSkyBand {
    float height = 0.f;
    engine::Color top{0.f, 0.f, 0.f, 1.f};
    engine::Color bottom{0.f, 0.f, 0.f, 1.f};

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(SurvivorSkyBand, height), RECORD_FIELD(SurvivorSkyBand, top),
                               RECORD_FIELD(SurvivorSkyBand, bottom));
    }
};

// One boss area: the marker on the meter sits at enterHeight; while this boss
// is current the meter's top is bossHeight. The area itself spans
// [enterHeight, enterHeight + areaHeight] over the whole play width.
struct SurvivorBossArea {
    ::BossType bossType = ::BossType::Boss_Fire;
    float enterHeight = 0.f;
    float bossHeight = 0.f;
    float areaHeight = 30.f;
    ::BossAlignment alignment = ::BossAlignment::Center;
    bool isFinalBoss = false;
    engine::Color tint{1.f, 1.f, 1.f, 1.f};

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(SurvivorBossArea, bossType), RECORD_FIELD(SurvivorBossArea, enterHeight),
            RECORD_FIELD(SurvivorBossArea, bossHeight), RECORD_FIELD(SurvivorBossArea, areaHeight),
            RECORD_FIELD(SurvivorBossArea, alignment), RECORD_FIELD(SurvivorBossArea, isFinalBoss),
            RECORD_FIELD(SurvivorBossArea, tint));
    }
};

// Scatter of one decoration kind over a height range (clouds low, rocks and
// nebulae higher), parallax depth behind the play plane.
struct SurvivorDecorLayer {
    std::string kind;  // "cloud", "rock", "nebula", "star"
    float fromHeight = 0.f;
    float toHeight = 0.f;
    std::int32_t count = 0;
    float depth = 20.f;
    float minSize = 1.f;
    float maxSize = 2.f;
    engine::Color color{1.f, 1.f, 1.f, 1.f};

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(SurvivorDecorLayer, kind), RECORD_FIELD(SurvivorDecorLayer, fromHeight),
            RECORD_FIELD(SurvivorDecorLayer, toHeight), RECORD_FIELD(SurvivorDecorLayer, count),
            RECORD_FIELD(SurvivorDecorLayer, depth), RECORD_FIELD(SurvivorDecorLayer, minSize),
            RECORD_FIELD(SurvivorDecorLayer, maxSize), RECORD_FIELD(SurvivorDecorLayer, color));
    }
};

struct SurvivorLevelData {
    ::PlanetType planetType = ::PlanetType::PLANET_1;
    // The flight space: x in [-playHalfWidth, playHalfWidth], y from the planet up to topHeight.
    float playHalfWidth = 14.f;
    float topHeight = 480.f;
    // The meter's top before a boss zone takes over.
    float maxHeight = 150.f;
    float planetRadius = 60.f;
    engine::Color planetColor{0.4f, 0.6f, 0.4f, 1.f};
    engine::Color planetRimColor{0.6f, 0.8f, 1.f, 1.f};
    std::vector<SurvivorSkyBand> skyBands;
    std::vector<SurvivorDecorLayer> decor;
    std::vector<SurvivorBossArea> bossAreas;
    // The return area: a band under the start over the whole width.
    float returnAreaHeight = -7.f;
    float returnAreaThickness = 3.f;
    // Star crystals: where they may stand and how many stand.
    std::vector<SurvivorPoint> starSpawnPoints;
    std::int32_t maxStarCount = 0;
    float starMaxHealth = 3.f;
    std::int32_t starGainAmountEachOneHit = 2;
    // Difficulty factors read by the level's enemies and bosses on top of their own data.
    float enemyHealthMultiplier = 1.f;
    float enemyDamageMultiplier = 1.f;
    float spawnRateMultiplier = 1.f;
    // Pool sizes of the level's pooled objects.
    std::int32_t bulletPoolSize = 40;
    std::int32_t starIconPoolSize = 170;
    std::int32_t hitTextPoolSize = 30;
    std::int32_t awardIconPoolSize = 4;

    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(SurvivorLevelData, planetType), RECORD_FIELD(SurvivorLevelData, playHalfWidth),
            RECORD_FIELD(SurvivorLevelData, topHeight), RECORD_FIELD(SurvivorLevelData, maxHeight),
            RECORD_FIELD(SurvivorLevelData, planetRadius), RECORD_FIELD(SurvivorLevelData, planetColor),
            RECORD_FIELD(SurvivorLevelData, planetRimColor), RECORD_FIELD(SurvivorLevelData, skyBands),
            RECORD_FIELD(SurvivorLevelData, decor), RECORD_FIELD(SurvivorLevelData, bossAreas),
            RECORD_FIELD(SurvivorLevelData, returnAreaHeight),
            RECORD_FIELD(SurvivorLevelData, returnAreaThickness),
            RECORD_FIELD(SurvivorLevelData, starSpawnPoints), RECORD_FIELD(SurvivorLevelData, maxStarCount),
            RECORD_FIELD(SurvivorLevelData, starMaxHealth),
            RECORD_FIELD(SurvivorLevelData, starGainAmountEachOneHit),
            RECORD_FIELD(SurvivorLevelData, enemyHealthMultiplier),
            RECORD_FIELD(SurvivorLevelData, enemyDamageMultiplier),
            RECORD_FIELD(SurvivorLevelData, spawnRateMultiplier),
            RECORD_FIELD(SurvivorLevelData, bulletPoolSize),
            RECORD_FIELD(SurvivorLevelData, starIconPoolSize),
            RECORD_FIELD(SurvivorLevelData, hitTextPoolSize),
            RECORD_FIELD(SurvivorLevelData, awardIconPoolSize));
    }
};
