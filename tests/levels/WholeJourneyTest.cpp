#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "base/economy/PlanetFlightTriggerAreaController.h"
#include "base/player/PlanetFlightManager.h"
#include "core/BossData.h"
#include "core/CoreTest.h"
#include "core/DataAssets.h"
#include "core/EnumName.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "survivor/BossAreaTrigger.h"
#include "survivor/BossStateMachine.h"
#include "survivor/PlayerStateMachine.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// From a fresh save to the second planet, in game time, with the record
// written and read back from the save file between every step.
class WholeJourney : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        om::GameStartup::RegisterScenes(runtime());
    }

    // The game restarts: the record comes back from the file alone, and the
    // test's own boss data (one hit kills) is in place of the shipped one.
    void Restart() {
        ASSERT_TRUE(SaveManager::SaveData(data()));
        vantro::GlobalData::Unload();
        SaveManager::LoadData(data());
        for (const char* name : {"BossData_Boss_Fire", "BossData_Boss_Poison", "BossData_Boss_Electric"})
            DataAssets::Get<BossData>(name)->Boss_Data.Health = 1.f;
    }

    std::string Scene() { return runtime().Scenes().ActiveSceneName(); }

    void Place(GameObject* body, const Vec3& at) {
        if (auto* rb = body->GetComponent<engine::Rigidbody>()) {
            rb->SetVelocity(Vec3(0.f));
            rb->MovePosition(at);
        }
        body->transform()->SetPosition(at);
    }

    // One run: up to the boss's area, the player's own fire kills it, the run ends back on base.
    void DefeatBoss(BossType type) {
        data().ActiveLevel = LevelNames::SurvivorLevel_1;
        LevelManager::LoadSameLevel();
        StepSeconds(2.0);
        ASSERT_EQ(Scene(), "SurvivorLevel_1");
        StepSeconds(3.0);  // the rise, then the tap
        EventManager::startGame.Raise();
        StepSeconds(0.5);
        std::vector<BossAreaTrigger*> areas;
        GameObject::FindObjectsOfType(areas);
        BossAreaTrigger* area = nullptr;
        for (BossAreaTrigger* a : areas)
            if (a->bossType == type) area = a;
        ASSERT_NE(area, nullptr);
        BossStateMachine* boss = area->bossSM.Get();
        GameObject* player = GameObject::FindObjectOfType<PlayerStateMachine>()->gameObject();
        Place(player, area->transform()->position());
        StepSeconds(0.3);
        ASSERT_TRUE(area->IsClosed());
        // Within the weapon's reach, under the boss.
        for (int i = 0; i < 600 && !boss->IsDied; ++i) {
            Place(player, boss->transform()->position() - Vec3(0.f, 6.f, 0.f));
            StepFrames(1);
        }
        ASSERT_TRUE(boss->IsDied) << EnumName(type) << " survived the player's fire";
        StepSeconds(12.0);  // stars, cage, award, the fall and the way home
        ASSERT_EQ(Scene(), "BaseLevel_1");
        StepSeconds(6.0);  // the won part is revealed on the rocket
    }
};

TEST_F(WholeJourney, FreshSaveToThreeBossesToTheRocketToPlanetTwo) {
    Restart();
    ASSERT_FALSE(data().isFirstOpenedComplete);
    data().isFirstOpenedComplete = true;  // the cinematic has its own test
    LevelManager::LoadOpeningLevel();
    StepSeconds(2.0);
    ASSERT_EQ(Scene(), "BaseLevel_1");

    const BossType bosses[] = {BossType::Boss_Fire, BossType::Boss_Poison, BossType::Boss_Electric};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(EnumName(bosses[i]));
        Restart();
        DefeatBoss(bosses[i]);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(data().bossSaveData[i].isDefeated);
        EXPECT_EQ(data().AwardPartCount, static_cast<int>(i) + 1);
        EXPECT_TRUE(data().WillOpenPartSettings[i].IsGainedPart);
        EXPECT_TRUE(data().WillOpenPartSettings[i].IsAlmostOpened) << "revealed on the base's rocket";
    }

    // The whole rocket: its launch area takes the player to the next planet.
    Restart();
    LevelManager::LoadOpeningLevel();
    StepSeconds(2.0);
    ASSERT_EQ(Scene(), "BaseLevel_1");
    auto* launch = GameObject::FindObjectOfType<PlanetFlightTriggerAreaController>();
    ASSERT_NE(launch, nullptr) << "the launch area shows once the rocket is whole";
    GameObject* player = runtime().Scenes().FindWithTag("Player");
    const Vec3 up = glm::normalize(launch->transform()->position());
    // The walk there is the player's business (its own tests); here it is carried over.
    EventManager::OnSetPlayerMovement.Raise(true);
    player->GetComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    for (int i = 0; i < 300 && Scene() == "BaseLevel_1"; ++i) {
        if (player->activeInHierarchy() && i < 5) Place(player, launch->transform()->position() + up * 0.9f);
        StepFrames(1);
    }
    StepSeconds(12.0);
    ASSERT_EQ(Scene(), "BaseLevel_2");
    EXPECT_EQ(data().ActivePlanet, PlanetType::PLANET_2);
    StepSeconds(8.0);
    EXPECT_TRUE(PlanetFlightManager::Instance()->HasLanded());

    // Reload: still on the second planet, and no second landing.
    Restart();
    LevelManager::LoadOpeningLevel();
    StepSeconds(8.0);
    EXPECT_EQ(Scene(), "BaseLevel_2");
    EXPECT_EQ(data().ActivePlanet, PlanetType::PLANET_2);
    EXPECT_FALSE(PlanetFlightManager::Instance()->HasLanded());
}

}  // namespace
