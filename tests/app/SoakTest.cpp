/*
 * Checks the two parts a long unattended run relies on: the rules that a progress record must
 * keep, and the scripted driver that plays in place of a person. The rules are tested by breaking
 * one field at a time in a copy of the default record. The driver is tested by playing the first
 * planet several times, each on a newly built runtime, and comparing where the player ends up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/GameStartup.h"
#include "app/InputDriver.h"
#include "app/RunInvariants.h"
#include "core/GlobalData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineTest.h"

namespace om {
namespace {

TEST(RunInvariantsTest, EachBrokenRuleIsNamed) {
    vantro::GlobalData::Unload();
    // A copy, not a reference, so every case starts from the same untouched defaults.
    const GameData defaults = *vantro::GlobalData::GameData();
    EXPECT_TRUE(RunInvariants::CheckRecord(defaults).empty());
    struct Case {
        const char* expected;
        void (*breakIt)(GameData&);
    } cases[] = {
        {"money is negative", [](GameData& g) { g.money = -0.5f; }},
        {"money is not finite", [](GameData& g) { g.money = std::numeric_limits<float>::quiet_NaN(); }},
        {"money is not finite", [](GameData& g) { g.money = std::numeric_limits<float>::infinity(); }},
        {"MeteorParts is negative", [](GameData& g) { g.MeteorParts = -1; }},
        {"AwardPartCount 9 is above", [](GameData& g) { g.AwardPartCount = 9; }},
        {"TotalMiningPiece is negative",
         [](GameData& g) { g.GameDataMineVariables.GameDataMineSettings.at(0).TotalMiningPiece = -2.0; }},
        {"NumberOfWorkersRescued is negative",
         [](GameData& g) { g.GameDataWorkersSettings.at(0).NumberOfWorkersRescued = -1; }},
    };
    for (const Case& c : cases) {
        GameData g = defaults;
        c.breakIt(g);
        const auto broken = RunInvariants::CheckRecord(g);
        // One broken field must give exactly one message; NaN or infinity, for instance, may not
        // be reported under a second rule as well.
        ASSERT_EQ(broken.size(), 1u) << c.expected;
        EXPECT_NE(broken[0].find(c.expected), std::string::npos) << broken[0];
    }
    vantro::GlobalData::Unload();
}

// The scripted hands walk the player around the real first planet, and a seed replays exactly.
class ScriptedRun : public engine::test::EngineTest {
protected:
    engine::Vec3 PlayAndWhere(unsigned long long seed, float& travelled) {
        // Throws away the runtime of the previous play and builds a new one, since leftover state
        // would make two runs with the same seed differ.
        runtime_.reset();
        EngineTest::SetUp();
        GameStartup::RegisterScenes(runtime());
        EXPECT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
        // Lets the scene finish its start-up before the player is looked up and driven.
        StepFrames(2);
        engine::GameObject* player = runtime().Scenes().FindWithTag("Player");
        EXPECT_NE(player, nullptr);
        if (!player) return {};
        auto driver = InputDriver::Create("scripted", seed);
        engine::Vec3 last = player->transform()->position();
        travelled = 0.f;
        // 20 * 60 is 1200 frames. The driver acts before each step, so its input takes effect in
        // that same frame.
        for (long long f = 0; f < 20 * 60; ++f) {
            driver->BeforeFrame(runtime(), f);
            runtime().Step(dt);
            const engine::Vec3 p = player->transform()->position();
            // Adds up the path frame by frame; on a planet the player can walk far and still end
            // near the start.
            travelled += glm::length(p - last);
            last = p;
        }
        // Lets go of any input still held before the runtime is used further.
        driver->Release(runtime());
        return last;
    }
};

TEST_F(ScriptedRun, WalksThePlayerAndReplaysBySeed) {
    EXPECT_EQ(InputDriver::Create("nobody", 1), nullptr);
    float a = 0.f, b = 0.f, c = 0.f;
    const engine::Vec3 first = PlayAndWhere(3, a);
    const engine::Vec3 again = PlayAndWhere(3, b);
    const engine::Vec3 other = PlayAndWhere(4, c);
    EXPECT_GT(a, 10.f) << "the player should have walked";
    // Exact equality is intended: the same seed has to give the same floats, both for the end
    // point and for the distance.
    EXPECT_EQ(first, again);
    EXPECT_EQ(a, b);
    EXPECT_NE(first, other);
}

}  // namespace
}  // namespace om
