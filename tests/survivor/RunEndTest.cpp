// Every way a run ends, and what the return to the base records.
#include <string>

#include "SurvivorRunFixture.h"
#include "core/SaveManager.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Text.h"
#include "survivor/GasPanelController.h"
#include "survivor/ReturnBaseAreaController.h"
#include "ui/FeedbacksPanelManager.h"

namespace {

class RunEndTest : public SurvivorRunTest {
protected:
    GameData Saved() {
        GameData saved;
        SaveManager::LoadData(saved);
        return saved;
    }
    bool BannerShown(const char* name) {
        engine::GameObject* go = Find(name);
        return go && go->activeSelf();
    }
    // The return takes 1.25 s (none for a plain return) + the 1 s drop, then the fade and the load.
    void WaitForBase() {
        for (int i = 0; i < 60 * 8 && runtime().Scenes().ActiveSceneName() != "BaseLevel_1"; ++i)
            StepFrames(1);
        ASSERT_EQ(runtime().Scenes().ActiveSceneName(), "BaseLevel_1");
    }
};

// Out of fuel at the FUEL value, death and the return area all come back to the
// base with the fields the return records: levelValue 0 then the forward step
// (so 1), levelTextValue + 1, ActiveLevel the base reached last, a win event, a save.
TEST_F(RunEndTest, EachEndReturnsToTheBaseWithTheReturnRecord) {
    enum class How { Fuel, Death, ReturnArea };
    struct Case {
        How how;
        PlayerReturnType expected;
        const char* banner;  // shown banner, or null
    } const cases[] = {{How::Fuel, PlayerReturnType::OUT_OF_FUEL, "OutOfFuel"},
                       {How::Death, PlayerReturnType::DIED, "YouDied"},
                       {How::ReturnArea, PlayerReturnType::JUST_RETURN, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        UnloadConfiguration();
        SetIncremental(PlayerIncrementalType::FUEL, 4.f);
        SetIncremental(PlayerIncrementalType::ARMOR, 10.f);
        data().levelValue = 3;
        data().levelTextValue = 7;
        data().MeteorParts = 42;
        const std::size_t winsBefore = analytics.events.size();
        OpenLevel();
        StartRun();
        if (c.how == How::Fuel) {
            StepSeconds(3.9);
            EXPECT_FALSE(player->once) << "the run ended before the fuel was gone";
            StepSeconds(0.2);
        } else if (c.how == How::Death) {
            player->GetDamage(10.f);  // armor 10, a hit of 10: dead (<= 0 counts)
            StepFrames(1);
        } else {
            // Fly down into the return area under the start.
            for (int i = 0; i < 60 * 4 && !player->once; ++i) {
                player->Rb->SetVelocity(engine::Vec3(0.f, -8.f, 0.f));
                StepFrames(1);
            }
        }
        ASSERT_TRUE(player->once);
        EXPECT_EQ(player->lastReturnType, c.expected);
        if (c.banner) {
            EXPECT_TRUE(BannerShown(c.banner));
        }
        EXPECT_FALSE(BannerShown(c.expected == PlayerReturnType::DIED ? "OutOfFuel" : "YouDied"));
        WaitForBase();
        const GameData saved = Saved();
        EXPECT_EQ(saved.levelValue, 1);
        EXPECT_EQ(saved.levelTextValue, 8);
        EXPECT_EQ(saved.ActiveLevel, LevelNames::BaseLevel_1);
        EXPECT_EQ(saved.MeteorParts, 42);
        EXPECT_GT(analytics.events.size(), winsBefore);
    }
}

TEST_F(RunEndTest, OnlyTheFirstStopCounts) {
    SetIncremental(PlayerIncrementalType::FUEL, 30.f);
    OpenLevel();
    StartRun();
    EventManager::OnStopAllPlayerControl.Raise(PlayerReturnType::OUT_OF_FUEL);
    player->GetDamage(1e6f);  // a death after the fuel ran out
    EXPECT_EQ(player->lastReturnType, PlayerReturnType::OUT_OF_FUEL);
    EXPECT_FALSE(BannerShown("YouDied"));
}

TEST_F(RunEndTest, FuelTextCountsWholeSecondsAndStopsForTheBoss) {
    SetIncremental(PlayerIncrementalType::FUEL, 12.7f);
    OpenLevel();
    GasPanelController* gas = GasPanelController::Instance();
    EXPECT_EQ(gas->_gasTimeText->text, "12.7");
    StartRun();
    StepFrames(1);
    EXPECT_EQ(gas->_gasTimeText->text, "12");
    gas->IsBossTutorial = true;
    const float held = gas->_currentTimer;
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(gas->_currentTimer, held);
    gas->IsBossTutorial = false;
    EventManager::onBossSequence.Raise();
    StepSeconds(20.0);  // past the fuel: the boss fight keeps the run going
    EXPECT_FALSE(player->once);
}

TEST_F(RunEndTest, NoFuelEndsTheRunOnTheFirstCountedFrame) {
    SetIncremental(PlayerIncrementalType::FUEL, 0.f);
    OpenLevel();
    EXPECT_FALSE(player->once);
    StartRun();
    EXPECT_TRUE(player->once);
    EXPECT_EQ(player->lastReturnType, PlayerReturnType::OUT_OF_FUEL);
}

}  // namespace
