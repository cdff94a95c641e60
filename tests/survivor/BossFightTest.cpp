/*
 * Plays the fire boss's fight in the loaded first survivor level, from the player's entry to the
 * saved victory, and checks a separately built poison boss against the planet rules. The fixture
 * listens to two events, counting boss sequences and collecting the reasons for which a run ended.
 * A test that fights calls Open first, because it fills area, boss and player, and then FlyInto,
 * which sets the fight going. From there the tests step time and read the state of the boss,
 * panel, cameras, cage and player data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/CoreScenes.h"
#include "core/CoreTest.h"
#include "core/EventManager.h"
#include "core/SaveManager.h"
#include "levels/GameLayers.h"
#include "levels/SurvivorLevelBosses.h"
#include "levels/SurvivorLevelScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "survivor/BossAreaTrigger.h"
#include "survivor/BossPanelController.h"
#include "survivor/BossProjectileController.h"
#include "survivor/BossStateMachine.h"
#include "survivor/CageController.h"
#include "survivor/EnemyStateMachine.h"
#include "survivor/GasPanelController.h"
#include "survivor/PlayerStateMachine.h"
#include "survivor/SurvivorLevelCameraController.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The real first survivor level, its fire boss fought the way the player
// would meet it: the run starts, the player flies into the area.
class BossFight : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameLayers::Setup();
        SurvivorLevelScene::Register(runtime().Scenes());
        // Both handlers capture this, so their tokens are kept for TearDown to remove them. A
        // handler left in the static events would call into a fixture that no longer exists.
        bossSequence = EventManager::onBossSequence.Add([this] { ++bossSequences; });
        runEnd =
            EventManager::OnStopAllPlayerControl.Add([this](PlayerReturnType t) { returns.push_back(t); });
    }
    void TearDown() override {
        EventManager::onBossSequence.Remove(bossSequence);
        EventManager::OnStopAllPlayerControl.Remove(runEnd);
        CoreTest::TearDown();
    }

    // The victory test calls this once per case, so area, boss and player are looked up again
    // after each load instead of being kept from the previous one.
    void Open() {
        ASSERT_TRUE(runtime().Scenes().LoadScene("SurvivorLevel_1"));
        StepFrames(3);
        std::vector<BossAreaTrigger*> areas;
        GameObject::FindObjectsOfType(areas);
        for (BossAreaTrigger* a : areas)
            if (a->bossType == BossType::Boss_Fire) area = a;
        // The loop leaves area null if the level has no fire boss, and the next line reads through
        // it, so this check has to come first.
        ASSERT_NE(area, nullptr);
        boss = area->bossSM.Get();
        ASSERT_NE(boss, nullptr);
        player = GameObject::FindObjectOfType<PlayerStateMachine>();
        ASSERT_NE(player, nullptr);
        StepSeconds(3.0);  // the rise into the scene, then the tap that starts the run
        EventManager::startGame.Raise();
        StepSeconds(0.5);
    }

    // Puts the player where it would fly: into the area's entry band.
    void FlyInto(const BossAreaTrigger* a) {
        // The body and the transform are both moved to the same point and the old velocity is
        // cleared, so the player neither drifts off nor gets pulled back. The frames that follow
        // give physics time to report the contact.
        const Vec3 at = a->transform()->position();
        if (auto* rb = player->gameObject()->GetComponent<engine::Rigidbody>()) {
            rb->SetVelocity(Vec3(0.f));
            rb->MovePosition(at);
        }
        player->transform()->SetPosition(at);
        StepFrames(5);
    }
    // The player ends 40 units below the area's centre, well away from the entry band, so a later
    // FlyInto counts as a fresh entry.
    void FlyOut() {
        FlyInto(area);  // keep the handle valid
        player->transform()->SetPosition(area->transform()->position() - Vec3(0.f, 40.f, 0.f));
        StepFrames(5);
    }

    int bossSequences = 0;
    std::vector<PlayerReturnType> returns;
    engine::EventToken bossSequence, runEnd;
    BossAreaTrigger* area = nullptr;
    BossStateMachine* boss = nullptr;
    PlayerStateMachine* player = nullptr;
};

TEST_F(BossFight, EnteringTheAreaClosesItFreezesTheAliensAndStopsTheFuel) {
    Open();
    EXPECT_FALSE(area->IsClosed());
    EXPECT_FALSE(area->closeCollider->enabled());
    FlyInto(area);
    EXPECT_TRUE(area->IsClosed());
    EXPECT_TRUE(area->closeCollider->enabled());
    // The count is exact so that several contacts during the five frames of one entry cannot pass
    // as a single start.
    EXPECT_EQ(bossSequences, 1);
    EXPECT_TRUE(boss->IsStartGame);
    EXPECT_TRUE(player->FightingBoss);
    EXPECT_TRUE(BossPanelController::Instance()->healthBar->activeSelf());
    EXPECT_EQ(BossPanelController::Instance()->bossNameText->text,
              BossPanelController::Instance()->bossNames[0]);
    auto* cams = SurvivorLevelCameraController::Instance();
    EXPECT_TRUE(cams->cmCams[2]->activeSelf()) << "boss camera";
    EXPECT_FALSE(cams->cmCams[0]->activeSelf()) << "follow camera";

    std::vector<EnemyStateMachine*> aliens;
    GameObject::FindObjectsOfType(aliens);
    for (EnemyStateMachine* a : aliens) EXPECT_TRUE(a->PlayerFightingBoss());

    GasPanelController* fuel = GasPanelController::Instance();
    // The timer is read after the entry, so fuel burnt on the way in does not matter. Three
    // seconds later it must still show the same value.
    const float left = fuel->_currentTimer;
    StepSeconds(3.0);
    EXPECT_FLOAT_EQ(fuel->_currentTimer, left) << "the fuel timer stopped";

    // Out and back in: the fight started once.
    FlyOut();
    FlyInto(area);
    EXPECT_EQ(bossSequences, 1);
}

TEST_F(BossFight, VolleysFollowTheAttackLoopAndShotsReturnToTheirPoolOnce) {
    Open();
    FlyInto(area);
    // 2 s delay, then every "Attack" clip (1.5 s) + FireRate.
    const double cycle = 1.5 + boss->_attackRate;
    // The waits bracket the 2 s delay: no volley at 1.9 s, one at 2.1 s. One more full cycle must
    // then add exactly one volley, which would fail if the loop ran at the wrong pace.
    StepSeconds(1.9);
    EXPECT_EQ(boss->attackCount(), 0);
    StepSeconds(0.2);
    EXPECT_EQ(boss->attackCount(), 1);
    StepSeconds(cycle);
    EXPECT_EQ(boss->attackCount(), 2);

    // A shot flying into the player hurts it and goes back exactly once.
    int returned = 0;
    // The test borrows a shot of its own from the boss's pool. The handler below compares the
    // object, so shots the boss fires meanwhile do not change the count.
    GameObject* shot = EventManager::onTakePool.Raise(boss->projectileType);
    auto token = EventManager::onGivePool.Add([&](int, GameObject* go) {
        if (go == shot) ++returned;
    });
    ASSERT_NE(shot, nullptr);
    auto* p = shot->GetComponent<BossProjectileController>();
    GameObject* muzzle = GameObject::Create("Muzzle");
    // The muzzle stands 4 units to the left of the player and looks along +X, so a shot leaving it
    // forwards meets the player.
    muzzle->transform()->SetPosition(player->transform()->position() - Vec3(4.f, 0.f, 0.f));
    muzzle->transform()->SetRotation(engine::math::LookRotation(Vec3(1.f, 0.f, 0.f), Vec3(0.f, 1.f, 0.f)));
    shot->transform()->SetPosition(muzzle->transform()->position());
    const float armorBefore = player->currentArmor;
    p->Initialize(muzzle->transform(), 5.f, 3.f, boss->projectileType);
    StepSeconds(2.5);
    EXPECT_LT(player->currentArmor, armorBefore);
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(p->inFlight());
    // The shot has already landed, so this direct call must not hand it back again. A second
    // return would let the pool lend one object to two users.
    p->GoPool();
    EXPECT_EQ(returned, 1);
    // The handler captures local variables by reference, so it has to go before the test returns.
    EventManager::onGivePool.Remove(token);
}

TEST_F(BossFight, VictoryPaysStarsWinsThePartOnceAndEndsTheRun) {
    struct Case {
        const char* name;
        bool defeatedBefore;
    };
    for (const Case c : {Case{"first victory", false}, Case{"repeated victory", true}}) {
        SCOPED_TRACE(c.name);
        // The saved victory and the won part are set before Open, since the level decides while
        // loading whether the cage is shown.
        data().bossSaveData[0].isDefeated = c.defeatedBefore;
        data().WillOpenPartSettings[0].IsGainedPart = c.defeatedBefore;
        // Both totals carry over from the first case to the second, so the checks compare the gain
        // since this point and not the absolute values.
        const int stars = data().MeteorParts;
        const int awards = data().AwardPartCount;
        returns.clear();
        Open();
        CageController* cage = boss->cageController.Get();
        ASSERT_NE(cage, nullptr);
        EXPECT_EQ(cage->gameObject()->activeSelf(), !c.defeatedBefore) << "a beaten boss guards nothing";
        FlyInto(area);
        StepSeconds(0.5);
        // Two hits of half the maximum health add up to exactly the full amount, so the boss dies
        // on the second. The third lands on a dead boss.
        boss->GetDamage(boss->_maxHealth * 0.5f);
        boss->GetDamage(boss->_maxHealth * 0.5f);
        boss->GetDamage(100.f);  // hits on a dead boss change nothing
        EXPECT_TRUE(boss->IsDied);
        StepSeconds(1.2);
        EXPECT_EQ(cage->IsBroken(), !c.defeatedBefore);
        if (cage->IsBroken()) cage->BrokeCage();  // a second break wins nothing more
        // A first victory is given 5.5 s because the cage has been broken and the run ends later
        // than in the repeated case, where 0.5 s is enough.
        StepSeconds(c.defeatedBefore ? 0.5 : 5.5);
        // The boss ends the run; the player's fall that follows may pass the return area too.
        ASSERT_FALSE(returns.empty());
        EXPECT_EQ(returns[0], PlayerReturnType::JUST_RETURN);
        EXPECT_TRUE(data().bossSaveData[0].isDefeated);
        EXPECT_TRUE(data().WillOpenPartSettings[0].IsGainedPart);
        // The gain may be fractional while the stars are whole: a gainAmount of 12.5 asks for at
        // least 12. More is accepted, as the check is a lower bound.
        EXPECT_GE(data().MeteorParts - stars, static_cast<int>(std::floor(boss->gainAmount)));
        StepSeconds(3.0);
        EXPECT_EQ(data().AwardPartCount - awards, c.defeatedBefore ? 0 : 1);
        // The defeat is on disk.
        ::GameData saved;
        // Loading into an empty record reads what was saved, so the check cannot be satisfied by
        // the live data in memory.
        SaveManager::LoadData(saved);
        EXPECT_TRUE(saved.bossSaveData[0].isDefeated);
    }
}

TEST_F(BossFight, OnlyTheSecondPlanetRaisesHealthAndDamage) {
    GameLayers::Setup();
    const PlanetType planets[] = {PlanetType::PLANET_1, PlanetType::PLANET_2, PlanetType::PLANET_3};
    for (PlanetType planet : planets) {
        // The planet must be set before the boss is built, because its health and damage are
        // compared straight after building.
        data().ActivePlanet = planet;
        GameObject* go =
            SurvivorLevelBosses::BuildBoss(BossType::Boss_Poison, Vec3(0.f), {-5.f, 5.f}, {0.f, 5.f});
        auto* b = go->GetComponent<BossStateMachine>();
        const BossScriptableData& d = b->bossData->Boss_Data;
        const bool raised = planet == PlanetType::PLANET_2;
        // With a Health of 100 and a rate of 0.2, the second planet expects 100 * 1.2 = 120, while
        // the first and third expect 100.
        EXPECT_FLOAT_EQ(b->_maxHealth, d.Health * (raised ? 1.f + d.IncreasedHealthRate : 1.f));
        EXPECT_FLOAT_EQ(b->_damage, d.Damage * (raised ? 1.f + d.IncreasedDamageRate : 1.f));
        engine::Destroy(go);
    }
}

}  // namespace
