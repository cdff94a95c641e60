/*
 * Loads levels, drives them by raising events and calling singletons, then saves offscreen frames
 * and samples their pixels. Both boss tests reach their fight through StartFight, while the rocket
 * test writes part progress into the save data before loading its scene. Simulated time moves only
 * through StepSeconds, so each wait decides which moment a picture shows. Pixels come from the
 * last gl.Read, so a new frame must be read before it is sampled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "base/player/BaseLevelCameraController.h"
#include "base/player/PlanetFlightManager.h"
#include "core/CoreTest.h"
#include "core/EventManager.h"
#include "levels/BaseLevelScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/OffscreenGl.h"
#include "survivor/BossAreaTrigger.h"
#include "survivor/BossStateMachine.h"
#include "survivor/PlayerStateMachine.h"
#include "survivor/PostProcessController.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The boss fights and the rocket's journey rendered offscreen, kept under
// build/screenshots/ and checked at a few telling pixels.
class BossAndRocketShots : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(gl.Open(runtime()));
        om::GameStartup::RegisterScenes(runtime());
    }
    // The GL side closes before the base fixture is torn down, the reverse of SetUp, because it
    // was opened on that fixture's runtime.
    void TearDown() override {
        gl.Close();
        CoreTest::TearDown();
    }
    // A failed read ends only this helper, so nothing is saved and the calling test carries on
    // with its failure recorded.
    void Shoot(const std::string& name) {
        ASSERT_TRUE(gl.Read());
        EXPECT_TRUE(gl.Save(name));
    }
    // Loads the level afresh, so every call starts a new fight. The load is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value. The result is null when no
    // area has the wanted type, and callers assert on that.
    BossAreaTrigger* StartFight(BossType type) {
        EXPECT_TRUE(runtime().Scenes().LoadScene("SurvivorLevel_1"));
        StepSeconds(3.0);
        EventManager::startGame.Raise();
        StepSeconds(0.5);
        std::vector<BossAreaTrigger*> areas;
        GameObject::FindObjectsOfType(areas);
        BossAreaTrigger* area = nullptr;
        for (BossAreaTrigger* a : areas)
            if (a->bossType == type) area = a;
        if (!area) return nullptr;
        auto* player = GameObject::FindObjectOfType<PlayerStateMachine>();
        // Body and transform both go to the area's position, so the two agree when the next steps
        // run.
        if (auto* rb = player->gameObject()->GetComponent<engine::Rigidbody>())
            rb->MovePosition(area->transform()->position());
        player->transform()->SetPosition(area->transform()->position());
        StepSeconds(2.5);
        return area;
    }

    engine::test::OffscreenGl gl;
};

TEST_F(BossAndRocketShots, EachBossInItsFightWithTheBar) {
    const BossType bosses[] = {BossType::Boss_Fire, BossType::Boss_Poison, BossType::Boss_Electric};
    for (BossType type : bosses) {
        SCOPED_TRACE(EnumName(type));
        BossAreaTrigger* area = StartFight(type);
        ASSERT_NE(area, nullptr);
        BossStateMachine* boss = area->bossSM.Get();
        // The hit is scaled to the boss's own maximum, so the same share is lost whatever its
        // health: a maximum of 1000 would give 350.
        boss->GetDamage(boss->_maxHealth * 0.35f);
        StepSeconds(0.6);
        Shoot("boss_fight_" + std::string(EnumName(type)) + ".png");
        // The bar's red fill across the upper part of the screen.
        int red = 0;
        // Every second pixel is tested in both directions, so 200 hits stand for roughly 800
        // pixels of red. Red must exceed three times each other channel: (160, 50, 50) counts,
        // while (160, 60, 50) does not, as 3 * 60 is 180.
        for (int x = 0; x < gl.width; x += 2)
            for (int y = 0; y < gl.height / 3; y += 2) {
                const auto c = gl.At(x, y);
                if (c.r > 150 && c.r > 3 * c.g && c.r > 3 * c.b) ++red;
            }
        EXPECT_GT(red, 200) << "the red health bar";
    }
}

TEST_F(BossAndRocketShots, ShakeFrameWithTheHurtVignette) {
    ASSERT_NE(StartFight(BossType::Boss_Fire), nullptr);
    ASSERT_TRUE(gl.Read());
    // Rows count from the top, so this is the bottom left corner. It is sampled before the events
    // are raised, to give a baseline for the same spot.
    const auto before = gl.At(4, gl.height - 4);
    EventManager::shakeCamera.Raise(3.f, 1.f);
    PostProcessController::Instance()->VignetteEffect();
    StepSeconds(0.25);
    Shoot("shake_with_vignette.png");
    // The pulse darkens the corners towards red-black.
    const auto corner = gl.At(4, gl.height - 4);
    // Red is left out of the sum because the pulse tints towards it. With green and blue at 110
    // together before, they must now total less than 90.
    EXPECT_LT(corner.g + corner.b, before.g + before.b - 20);
}

TEST_F(BossAndRocketShots, RocketWithTwoPartsThenLaunchAndLanding) {
    auto& parts = data().WillOpenPartSettings;
    parts[0].IsGainedPart = parts[0].IsAlmostOpened = true;
    parts[1].IsGainedPart = parts[1].IsAlmostOpened = true;
    data().AwardPartCount = 2;
    ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
    StepSeconds(1.0);
    auto* flight = PlanetFlightManager::Instance();
    BaseLevelCameraController::Instance()->OpenCamWithIndex(2);  // the rocket's view
    StepSeconds(3.0);
    Shoot("rocket_two_of_three.png");

    parts[2].IsGainedPart = parts[2].IsAlmostOpened = true;
    data().AwardPartCount = 3;
    ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
    StepSeconds(1.0);
    // The scene was loaded again, so the instance is fetched anew instead of keeping the pointer
    // from the first load.
    flight = PlanetFlightManager::Instance();
    // The launch area's hold opens the sequence view before the launch.
    BaseLevelCameraController::Instance()->OpenCamWithIndex(2);
    StepSeconds(1.5);
    flight->PlayFlyWithRocketSequence();
    StepSeconds(2.0);
    Shoot("rocket_launch.png");

    // This makes 4.5 seconds since the launch call, by which time the second planet must be the
    // active scene. The landing is checked 6 seconds later.
    StepSeconds(2.5);  // the next planet opens; the rocket comes down
    ASSERT_EQ(runtime().Scenes().ActiveSceneName(), "BaseLevel_2");
    StepSeconds(2.0);
    Shoot("rocket_landing_planet_2.png");
    StepSeconds(4.0);
    EXPECT_TRUE(PlanetFlightManager::Instance()->HasLanded());
    Shoot("rocket_landed_planet_2.png");
}

}  // namespace
