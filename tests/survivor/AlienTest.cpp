/*
 * Plays aliens frame by frame and checks their state changes, hits, rewards, respawning and
 * freezing. Most tests start a run, give the spawners time to fill, then place the probe that
 * stands in for the player and read the alien's state or the hits the probe recorded. A few build
 * aliens directly to control their area or the active planet, and the last one loads whole levels
 * on the plain engine fixture. Waits are in game time, so they depend on the fixed frame step and
 * not on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SurvivorEnemyFixture.h"
#include "core/EnumName.h"
#include "core/GameData.h"
#include "levels/SurvivorEnemyLayout.h"
#include "levels/SurvivorLevelEnemies.h"
#include "core/EventManager.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/ui/Image.h"
#include "survivor/BulletController.h"
#include "survivor/EnemyAttackState.h"
#include "survivor/EnemyChasingState.h"
#include "survivor/EnemyFleeState.h"
#include "survivor/EnemyPatrolState.h"
#include "survivor/EnemyProjectileController.h"

using engine::Vec3;

namespace {

using AlienTest = SurvivorEnemyTest;

Vec3 Pos(const engine::Component* c) {
    return c->transform()->position();
}

// A point `distance` from the alien, toward the middle of its area so it stays on the walkable band.
Vec3 Beside(const EnemyStateMachine* e, float distance) {
    const Vec3 p = Pos(e);
    // Points toward x = 0: an alien at x = 5 with distance 2 gives x = 3, one at x = -5 gives x =
    // -3.
    const float dir = p.x > 0.f ? -1.f : 1.f;
    return p + Vec3(dir * distance, 0.f, 0.f);
}

TEST_F(AlienTest, AggressiveAlienPatrolsWarnsChasesAttacksAndPatrolsAgainWhenThePlayerLeaves) {
    EnemySpawner* spawner = SpawnerOf(EnemyType::Alien_4_Melee);
    ASSERT_NE(spawner, nullptr);
    StartRun();
    StepSeconds(1.0);
    auto aliens = Spawned<EnemyStateMachine>(spawner);
    ASSERT_EQ(static_cast<int>(aliens.size()), spawner->enemyCount);
    EnemyStateMachine* e = aliens.front();

    // Patrol: new destinations inside the area, one after another.
    ASSERT_EQ(e->StateManager.currentState, e->EnemyPatrolState);
    // Copied by value, because the patrol state overwrites its destination and the later
    // comparison needs the old one.
    const Vec3 first = e->EnemyPatrolState->currentDestination;
    EXPECT_GE(first.x, spawner->XCoordinates.x - 0.01f);
    EXPECT_LE(first.x, spawner->XCoordinates.y + 0.01f);
    EXPECT_TRUE(RunUntil([&] { return e->EnemyPatrolState->currentDestination != first; }, 20.0));

    // The player comes within reach: first the warning, then the chase.
    PutProbe(Beside(e, e->DetectRadius * 0.6f));
    // The probe stands at 0.6 of the detect radius, well inside it, so the warning has to start
    // within a second.
    ASSERT_TRUE(RunUntil([&] { return e->WarningRunning(); }, 1.0));
    EXPECT_EQ(e->StateManager.currentState, e->EnemyPatrolState) << "the warning comes before the chase";
    StepSeconds(e->AttackTriggerTime * 0.5);
    // Half the trigger time has passed, so the icon must be partly filled; the wide bounds only
    // ask that it has begun and isn't complete.
    EXPECT_GT(e->redDangerIcon->fillAmount, 0.2f);
    EXPECT_LT(e->redDangerIcon->fillAmount, 0.95f);
    EXPECT_TRUE(RunUntil([&] { return e->StateManager.currentState == e->EnemyChasingState; }, 2.0));

    // Close in and lunge: the body hits the player.
    EXPECT_TRUE(RunUntil([&] { return e->StateManager.currentState == e->EnemyAttackState; }, 6.0));
    EXPECT_TRUE(e->IsAttacking);
    EXPECT_TRUE(RunUntil([&] { return !probe->hits.empty(); }, 3.0)) << "the lunge reaches the player";
    EXPECT_FLOAT_EQ(probe->hits.front(), e->_damage);

    // The player flies off: the alien gives up and patrols again.
    PutProbe(Pos(e) + Vec3(0.f, e->DetectRadius * e->ChaseLeaveFactor + 8.f, 0.f));
    // The probe is now 8 units beyond DetectRadius * ChaseLeaveFactor, a margin for the ground the
    // alien may still cover before it gives up.
    EXPECT_TRUE(RunUntil([&] { return e->StateManager.currentState == e->EnemyPatrolState; }, 4.0));
}

TEST_F(AlienTest, PassiveAlienFleesFarFromThePlayerAndNeverHurts) {
    EnemySpawner* spawner = SpawnerOf(EnemyType::Alien_3_Passive);
    ASSERT_NE(spawner, nullptr);
    StartRun();
    StepSeconds(1.0);
    EnemyStateMachine* e = Spawned<EnemyStateMachine>(spawner).front();
    // Kept as a fixed point, since the alien runs off and both distances below are measured from
    // where the player stood.
    const Vec3 at = Beside(e, 1.0f);
    PutProbe(at);
    ASSERT_TRUE(RunUntil([&] { return e->StateManager.currentState == e->EnemyFleeState; }, 1.0));
    EXPECT_FLOAT_EQ(e->Agent->speed, e->FleeSpeed);
    const Vec3 d = e->EnemyFleeState->currentDestination - at;
    // The flee target is compared in the x/y plane only; a difference in z doesn't count toward
    // the distance.
    EXPECT_GE(std::hypot(d.x, d.y), e->MinDistanceBetweenPoints);
    StepSeconds(2.0);
    // The alien began 1.0 from this point, so more than 1.5 proves that it really moved away.
    EXPECT_GT(glm::distance(Pos(e), at), 1.5f) << "it ran";
    EXPECT_TRUE(probe->hits.empty());
}

TEST_F(AlienTest, KilledAlienPaysItsStarsAndIsReplacedAfter45Seconds) {
    EnemySpawner* spawner = SpawnerOf(EnemyType::Alien_4_Melee);
    StartRun();
    StepSeconds(1.0);
    EnemyStateMachine* e = Spawned<EnemyStateMachine>(spawner).front();
    GameData& record = *vantro::GlobalData::GameData();
    const int stars = record.MeteorParts;
    // One point above full health, so a single hit kills whatever the configured health is.
    e->GetDamage(e->_maxHealth + 1.f);
    EXPECT_TRUE(e->IsDied);
    e->GetDamage(5.f);  // a bullet still in flight changes nothing
    StepSeconds(1.5);
    // The reward is rounded down: a gainAmount of 2.7 would add 2. Equality also shows that the
    // second hit on the dead alien didn't pay again.
    EXPECT_EQ(record.MeteorParts, stars + static_cast<int>(std::floor(e->gainAmount)));
    EXPECT_EQ(spawner->spawnedEnemyCount, spawner->enemyCount - 1);
    EXPECT_FALSE(e->gameObject()->activeSelf()) << "back in its pool";

    // With the 1.5 s above this makes 44.5 s since the kill, just short of the 45 s delay; the
    // next 2.5 s bring it to 47 s.
    StepSeconds(43.0);
    EXPECT_EQ(spawner->spawnedEnemyCount, spawner->enemyCount - 1) << "not before 45 s";
    StepSeconds(2.5);
    EXPECT_EQ(spawner->spawnedEnemyCount, spawner->enemyCount);
    const auto back = Spawned<EnemyStateMachine>(spawner);
    ASSERT_EQ(static_cast<int>(back.size()), spawner->enemyCount);
    // A replacement may be the same pooled object that died, so its death flag and health must
    // have been reset.
    for (const EnemyStateMachine* a : back) {
        EXPECT_FALSE(a->IsDied);
        EXPECT_FLOAT_EQ(a->_currentHealth, a->_maxHealth);
    }
}

TEST_F(AlienTest, ABulletWhoseTargetIsSwitchedOffInFlightHitsNothing) {
    EnemySpawner* spawner = SpawnerOf(EnemyType::Alien_4_Melee);
    StartRun();
    StepSeconds(1.0);
    EnemyStateMachine* e = Spawned<EnemyStateMachine>(spawner).front();
    engine::GameObject* shot = EventManager::onTakePool.Raise(BulletController::kPoolId);
    ASSERT_NE(shot, nullptr);
    auto* bullet = shot->GetComponent<BulletController>();
    ASSERT_NE(bullet, nullptr);
    int warnings = 0;
    // Takes the place of the fixture's log sink and counts warnings and errors. It refers to a
    // local variable, so it must be removed before the test returns.
    engine::Log::SetSink([&warnings](engine::LogLevel level, std::string_view) {
        if (level >= engine::LogLevel::Warning) ++warnings;
    });
    // The damage would kill in one hit, so even a single wrongful hit would show in IsDied and in
    // the health.
    bullet->Initialize(e->transform(), e->_maxHealth + 1.f);
    // Stops halfway through the flight, so the target vanishes after the launch and before the
    // arrival.
    StepSeconds(bullet->travelTime * 0.5);
    e->gameObject()->SetActive(false);
    StepSeconds(bullet->travelTime + 0.5);
    engine::Log::SetSink(nullptr);
    EXPECT_FALSE(e->IsDied);
    EXPECT_FLOAT_EQ(e->_currentHealth, e->_maxHealth);
    EXPECT_FALSE(shot->activeSelf()) << "the bullet went back to its pool";
    EXPECT_EQ(warnings, 0);
}

TEST_F(AlienTest, RangedAlienFiresOneShotPerAttackAnimation) {
    EnemySpawner* spawner = SpawnerOf(EnemyType::Alien_2_Ranged);
    StartRun();
    StepSeconds(1.0);
    EnemyStateMachine* e = Spawned<EnemyStateMachine>(spawner).front();
    PutProbe(Beside(e, e->AttackRange * 0.6f));
    e->GetDamage(1.f);  // a hit skips the warning

    // Only this alien's shots count: its neighbours may be throwing too.
    std::vector<EnemyProjectileController*> shots;
    engine::GameObject::FindObjectsOfType(shots, true);
    ASSERT_FALSE(shots.empty());
    // Holds each shot's active flag from the previous frame, under the same index as in shots, so
    // that a launch can be told from a shot already flying.
    std::vector<bool> was(shots.size(), false);
    int attacks = 0, fired = 0;
    const IState* last = e->StateManager.currentState;
    for (int i = 0; i < static_cast<int>(9.0 / dt); ++i) {
        // Placed anew each frame, because the alien moves and the probe must stay at 0.6 of its
        // attack range.
        PutProbe(Beside(e, e->AttackRange * 0.6f));
        StepFrames(1);
        // Counts entries into the attack state, not the frames spent in it.
        if (e->StateManager.currentState != last && e->StateManager.currentState == e->EnemyAttackState)
            ++attacks;
        last = e->StateManager.currentState;
        for (size_t k = 0; k < shots.size(); ++k) {
            const bool now = shots[k]->gameObject()->activeInHierarchy();
            // A launch is a shot that has just become active within 0.5 of this alien's muzzle;
            // one thrown by a neighbour appears elsewhere.
            if (now && !was[k] && glm::distance(Pos(shots[k]), e->projectilePos->position()) < 0.5f) ++fired;
            was[k] = now;
        }
    }
    // Several attacks are needed for the comparison below to mean anything; with none, zero shots
    // would match too.
    EXPECT_GE(attacks, 3);
    // The attack still running at the end may not have thrown yet.
    EXPECT_TRUE(fired == attacks || fired == attacks - 1) << fired << " shots for " << attacks << " attacks";
    EXPECT_FALSE(probe->hits.empty()) << "the shots fly at the player";
}

// The hand weapon hurts through its volume only: the same attack out of the
// swing's reach hurts no one.
TEST_F(AlienTest, HandWeaponHurtsOnlyWhenItsSwingPassesThroughThePlayer) {
    struct Case {
        const char* name;
        float attackRange;  // where the alien stops to swing
        bool hurts;
    };
    // A range of 0 keeps the alien's own value. With 4.5 the probe is put at 0.8 * 4.5 = 3.6
    // units, near enough to trigger the attack but outside the swing.
    for (const Case c : {Case{"within the swing", 0.f, true}, Case{"beyond the swing", 4.5f, false}}) {
        SCOPED_TRACE(c.name);
        EnemySpawner* spawner = SpawnerOf(EnemyType::Alien_1_MeleeWeapon);
        StartRun();
        StepSeconds(1.0);
        const auto aliens = Spawned<EnemyStateMachine>(spawner);
        EnemyStateMachine* e = aliens.front();
        // Only this alien's swing is measured: its neighbours (the last case's
        // attacker among them) leave the field.
        for (EnemyStateMachine* other : aliens)
            if (other != e) other->gameObject()->SetActive(false);
        if (c.attackRange > 0.f) e->AttackRange = c.attackRange;
        // Drops hits left from the previous case, which would otherwise count for this one.
        probe->hits.clear();
        PutProbe(Beside(e, e->AttackRange * 0.8f));
        e->GetDamage(1.f);
        ASSERT_TRUE(RunUntil([&] { return e->StateManager.currentState == e->EnemyAttackState; }, 3.0));
        // The probe is pinned to this spot for two seconds, so only the swing can bring weapon and
        // player together.
        const Vec3 hold = probe->transform()->position();
        for (int i = 0; i < static_cast<int>(2.0 / dt); ++i) {
            PutProbe(hold);
            StepFrames(1);
        }
        const float weaponDamage = e->enemyScriptableData->EnemyDatas.Damage;
        if (c.hurts) {
            ASSERT_FALSE(probe->hits.empty());
            // Every hit must carry the weapon's configured damage, so a hit of any other strength
            // fails the case.
            for (float h : probe->hits) EXPECT_FLOAT_EQ(h, weaponDamage);
        } else {
            EXPECT_TRUE(probe->hits.empty());
        }
        // Moves the probe out of the way and lets this case's attack run out before the next case
        // starts.
        PutProbe(kFar);
        StepSeconds(3.0);
    }
}

TEST_F(AlienTest, AnAreaWithoutWalkableGroundKeepsItsAliensStillWithOneLogLine) {
    const SurvivorEnemyLayout& layout =
        *DataAssets::Get<SurvivorEnemyLayout>(SurvivorLevelEnemies::LayoutName(1));
    engine::GameObject* go = engine::GameObject::Create("Spawner_Nowhere");
    auto* spawner = go->AddComponent<EnemySpawner>();
    spawner->enemyType = EnemyType::Alien_4_Melee;
    spawner->XCoordinates = {60.f, 70.f};
    spawner->YCoordinates = {60.f, 70.f};
    std::vector<EnemyStateMachine*> lost;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* a = SurvivorLevelEnemies::BuildAlien(EnemyType::Alien_4_Melee, layout, false);
        a->transform()->SetParent(go->transform(), true);
        auto* e = a->GetComponent<EnemyStateMachine>();
        e->Spawn(spawner, spawner->XCoordinates, spawner->YCoordinates, spawner->CenterPosition(), true);
        lost.push_back(e);
    }
    // Drops what was logged while building, so only lines from the three seconds of stepping are
    // counted.
    warnings.clear();
    StepSeconds(3.0);
    int lines = 0;
    for (const auto& w : warnings)
        if (w.find("Spawner_Nowhere") != std::string::npos || w.find("60..70") != std::string::npos) ++lines;
    // Two aliens share the area and fail over many frames, yet the complaint may appear just once.
    EXPECT_EQ(lines, 1);
    for (const EnemyStateMachine* e : lost) {
        // 65 is the centre of the 60 to 70 range on both axes, where Spawn was told to put them.
        EXPECT_NEAR(Pos(e).x, 65.f, 0.01f);
        EXPECT_NEAR(Pos(e).y, 65.f, 0.01f);
    }
}

TEST_F(AlienTest, BossFightFreezesEveryAlienAndShrinksEverySpawner) {
    StartRun();
    StepSeconds(2.0);
    EventManager::onBossSequence.Raise();
    // Leaves time for the shrinking to end before the scale is compared with zero.
    StepSeconds(0.6);
    std::vector<EnemySpawner*> spawners;
    engine::GameObject::FindObjectsOfType(spawners);
    ASSERT_FALSE(spawners.empty());
    for (EnemySpawner* s : spawners) {
        EXPECT_NEAR(s->transform()->localScale().x, 0.f, 1e-4f);
        for (EnemyStateMachine* e : Spawned<EnemyStateMachine>(s)) {
            // The test deals no damage here: the boss sequence alone must set the flag and switch
            // off the navigation agent.
            EXPECT_TRUE(e->IsDied);
            EXPECT_FALSE(e->Agent->enabled());
        }
    }
}

TEST_F(AlienTest, SecondPlanetRaisesHealthAndDamageByTheirRates) {
    const SurvivorEnemyLayout& layout =
        *DataAssets::Get<SurvivorEnemyLayout>(SurvivorLevelEnemies::LayoutName(1));
    const EnemyScriptableData& d =
        DataAssets::Get<EnemyData>(SurvivorLevelEnemies::EnemyDataName(EnemyType::Alien_4_Melee))->EnemyDatas;
    for (const PlanetType planet : {PlanetType::PLANET_1, PlanetType::PLANET_2}) {
        // Set before the alien is built, because health and damage are read right after building,
        // with no frame stepped between.
        vantro::GlobalData::GameData()->ActivePlanet = planet;
        auto* e = SurvivorLevelEnemies::BuildAlien(EnemyType::Alien_4_Melee, layout, false)
                      ->GetComponent<EnemyStateMachine>();
        const bool second = planet == PlanetType::PLANET_2;
        // The rate is a fraction added on the second planet: 100 health with a rate of 0.5 becomes
        // 150 there and stays 100 on the first.
        EXPECT_FLOAT_EQ(e->_maxHealth, d.Health * (second ? 1.f + d.IncreasedHealthRate : 1.f));
        EXPECT_FLOAT_EQ(e->_damage, d.Damage * (second ? 1.f + d.IncreasedDamageRate : 1.f));
    }
}

}  // namespace

namespace {

// Both planets' authored layouts: every spawner fills from its pool, and no
// authored area lacks walkable ground (each would log).
class SurvivorLevelsFill : public engine::test::EngineTest {};

TEST_F(SurvivorLevelsFill, EverySpawnerOfBothPlanetsFillsWithoutComplaint) {
    for (const char* level : {"SurvivorLevel_1", "SurvivorLevel_2"}) {
        SCOPED_TRACE(level);
        // Record and assets are dropped before each level, so the second loads its own data and
        // inherits nothing from the first.
        vantro::GlobalData::Unload();
        DataAssets::UnloadAll();
        SurvivorLevelScene::Register(runtime().Scenes());
        // Cleared per level, so a complaint is reported under the level that caused it.
        warnings.clear();
        errors.clear();
        ASSERT_TRUE(runtime().Scenes().LoadScene(level));
        StepSeconds(3.0);
        std::vector<EnemySpawner*> spawners;
        engine::GameObject::FindObjectsOfType(spawners);
        // Guards the loop below, which would pass without checking anything if the level had no
        // spawners.
        ASSERT_GT(spawners.size(), 10u);
        for (EnemySpawner* s : spawners)
            EXPECT_EQ(s->spawnedEnemyCount, s->enemyCount) << EnumName(s->enemyType);
        // Only messages naming the spawner or the pool fail the test; other warnings of a level
        // load are let through.
        for (const auto& w : warnings) EXPECT_EQ(w.find("EnemySpawner"), std::string::npos) << w;
        for (const auto& w : warnings) EXPECT_EQ(w.find("ObjectPool"), std::string::npos) << w;
        for (const auto& e : errors) EXPECT_EQ(e.find("ObjectPool"), std::string::npos) << e;
    }
}

}  // namespace
