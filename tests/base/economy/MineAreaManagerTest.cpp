#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "base/economy/OfflineGainSummary.h"
#include "base/economy/WorkerController.h"
#include "EconomyFixture.h"
#include "platform/time/DateTime.h"

namespace {

std::string StampSecondsAgo(double seconds) {
    const engine::DateTime now = engine::DateTime::UtcNow();
    return engine::DateTime(
               now.Ticks() - static_cast<std::int64_t>(seconds * engine::DateTime::kTicksPerSecond),
               engine::DateTimeKind::Utc)
        .ToBinaryString();
}

// Pieces one production tick adds at the current level and multiplier.
double TickGain(MineAreaManager& m) {
    const auto [cap, gain, perMinute] = m.GetMiningDataValue();
    const double step =
        std::min(static_cast<double>(gain) / (perMinute * 60.0) * m.MiningAreaData->GainRepeatRate,
                 static_cast<double>(cap));
    return step * m.MiningGainMultiplier();
}

TEST_F(EconomyTest, StoreGrowsOnTheTimerUpToCapacityThenStops) {
    SetWorkers(2);
    Load();
    // Both multipliers are on for the first planet: workers + 1, plus one per open area.
    EXPECT_EQ(manager->MiningGainMultiplier(), 2 + 1 + 1);
    const double perTick = TickGain(*manager);
    ASSERT_GT(perTick, 0.0);
    const double rate = miningData().GainRepeatRate;
    // The first tick runs at once (no exit time), then one every GainRepeatRate seconds.
    EXPECT_NEAR(manager->TotalMiningPiece(), perTick, 1e-9);
    StepSeconds(rate * 3 + 0.1);
    EXPECT_NEAR(manager->TotalMiningPiece(), perTick * 4, 1e-9);

    const double cap = manager->Capacity;
    StepSeconds(rate * std::ceil(cap / perTick) + 1.0);
    EXPECT_DOUBLE_EQ(manager->TotalMiningPiece(), cap);
    EXPECT_FALSE(manager->IsProducing()) << "a full store pauses the timer";
    // The record is only written on leaving.
    EXPECT_EQ(mine().TotalMiningPiece, 0.0);
    manager->WhenLevelTransition();
    EXPECT_DOUBLE_EQ(mine().TotalMiningPiece, cap);
    EXPECT_FALSE(data().LastExitTime.empty());

    // A collection empties the store and restarts mining.
    manager->ClearStore();
    manager->StartMining();
    StepFrames(2);
    EXPECT_NEAR(manager->TotalMiningPiece(), perTick, 1e-9);
    EXPECT_TRUE(manager->IsProducing());
}

TEST_F(EconomyTest, NobodyRescuedMeansNoProductionAndTheExitTimeWaits) {
    SetWorkers(0);
    data().LastExitTime = engine::DateTime::UtcNow().ToBinaryString();
    const std::string stamp = data().LastExitTime;
    Load();
    StepSeconds(10.0);
    EXPECT_EQ(manager->TotalMiningPiece(), 0.0);
    EXPECT_FALSE(manager->IsProducing());
    EXPECT_EQ(data().LastExitTime, stamp) << "kept for a visit with workers";
    std::vector<WorkerController*> workers;
    engine::GameObject::FindObjectsOfType(workers, false);
    EXPECT_TRUE(workers.empty()) << "no worker is placed";
}

struct OfflineCase {
    const char* name;
    double secondsAway;  // negative: the stamp lies in the future
    const char* stamp;   // used instead of a computed stamp when set
};

TEST_F(EconomyTest, OfflineGainCoversTheTimeAwayCappedAndSafeAgainstBadStamps) {
    const OfflineCase cases[] = {
        {"just left", 0.0, nullptr},       {"one minute", 60.0, nullptr},
        {"ten hours", 36000.0, nullptr},   {"clock moved back", -3600.0, nullptr},
        {"unreadable", 0.0, "not-a-time"}, {"empty", 0.0, ""},
        {"year one", 6.3e10, nullptr},
    };
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnloadConfiguration();
        SetWorkers(1);
        errors.clear();
        data().LastExitTime = c.stamp ? std::string(c.stamp) : StampSecondsAgo(c.secondsAway);
        Load();
        const auto [cap, gain, perMinute] = manager->GetMiningDataValue();
        double expected = 0.0;
        if (!c.stamp && c.secondsAway > 0.0) {  // capped twice, before and after the multiplier
            expected = std::min(c.secondsAway * gain / (perMinute * 60.0), static_cast<double>(cap));
            expected = std::min(expected * manager->MiningGainMultiplier(), static_cast<double>(cap));
        }
        // The clock ran two frames past the stamp before the start-up.
        EXPECT_NEAR(manager->LastOfflineGain(), expected, 0.05);
        // Without a stamp the first production tick runs at once instead.
        const double tick = c.stamp && !*c.stamp ? TickGain(*manager) : 0.0;
        EXPECT_NEAR(manager->TotalMiningPiece(), expected + tick, 0.05);
        EXPECT_GE(manager->TotalMiningPiece(), 0.0);
        EXPECT_LE(manager->TotalMiningPiece(), cap);
        EXPECT_TRUE(data().LastExitTime.empty()) << "granted once";
        const bool unreadable = c.stamp && std::string(c.stamp) == "not-a-time";
        EXPECT_EQ(errors.size(), unreadable ? 1u : 0u);
        auto* summary = engine::GameObject::FindObjectOfType<OfflineGainSummary>(true);
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->IsOpen(), expected >= 1.0);
    }
}

TEST_F(EconomyTest, SummaryShowsOverTheHudThenClosesByItselfAndChangesNothing) {
    SetWorkers(1);
    data().money = 120.f;
    data().LastExitTime = StampSecondsAgo(600.0);
    Load();
    auto* summary = engine::GameObject::FindObjectOfType<OfflineGainSummary>(true);
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->IsOpen());
    const double store = manager->TotalMiningPiece();
    StepSeconds(summary->showSeconds + 0.5);
    EXPECT_FALSE(summary->IsOpen());
    EXPECT_EQ(data().money, 120.f);
    EXPECT_GE(manager->TotalMiningPiece(), store);
    EXPECT_EQ(OfflineGainSummary::FormatDuration(3725.0), "1h 02m");
    EXPECT_EQ(OfflineGainSummary::FormatDuration(-5.0), "0s");
}

TEST_F(EconomyTest, WorkersSpreadOverOpenAreasWithoutSharingASpot) {
    control(MiningAreaType::AREA_2).isAreaUnlocked = true;
    SetWorkers(99);  // more than the scene holds: clamped to the worker objects
    Load();
    ASSERT_EQ(manager->WorkerCount(), static_cast<int>(manager->WorkerControllers.size()));
    std::set<engine::Transform*> spots;
    int perArea[2] = {0, 0};
    for (auto& ref : manager->WorkerControllers) {
        WorkerController* w = ref.Get();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->TargetPoint);
        spots.insert(w->TargetPoint.Get());
        const std::string area = w->TargetPoint->parent()->gameObject()->name();
        perArea[area == "Spot_MiningArea_1" ? 0 : 1]++;
    }
    // Two areas of five spots and eight workers: no spot twice, four each.
    EXPECT_EQ(spots.size(), manager->WorkerControllers.size());
    EXPECT_EQ(perArea[0], perArea[1]);
}

}  // namespace

#include "core/ParticleManager.h"
#include "platform/input/InputSystem.h"

namespace {

// Every effect a base level plays is there: a walk, the crew digging and a level-up log nothing.
TEST_F(EconomyTest, BaseLevelsHaveEveryEffectTheyPlay) {
    for (PlanetType planet : {PlanetType::PLANET_1, PlanetType::PLANET_2}) {
        SCOPED_TRACE(EnumName(planet));
        SetWorkers(2, planet);
        Load(planet);
        for (ParticleTypes type :
             {ParticleTypes::FootStepSmoke, ParticleTypes::WorkerAxeSparkle, ParticleTypes::LevelUp})
            EXPECT_NE(ParticleManager::Instance()->GetParticle(type), nullptr) << EnumName(type);
        auto& input = runtime().GetOrAddSystem<engine::InputSystem>();
        input.PushKey(engine::Key::W, true);
        StepSeconds(8.0);
        input.PushKey(engine::Key::W, false);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        for (const auto& w : warnings) ADD_FAILURE() << w;
        warnings.clear();
    }
}

}  // namespace
