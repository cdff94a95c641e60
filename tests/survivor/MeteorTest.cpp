/*
 * Checks the life of meteors in the loaded level: splitting and paying stars, reuse through the
 * pool, touching the player, and surviving a spawner that is switched off and on. Most tests take
 * a live meteor from its spawner after StartRun and a second of play, drive it with GetDamage,
 * GoPool or Spawn, then step time and compare positions, health and spawner counts. One test
 * instead follows a background meteor's timed lap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SurvivorEnemyFixture.h"
#include "core/GameData.h"
#include "survivor/EnvironmentEffectController.h"

using engine::Vec3;

namespace {

using MeteorTest = SurvivorEnemyTest;

// Pieces of that size now alive in the level.
std::vector<MeteorStateMachine*> LivePieces(EnemyType type) {
    // Meteors of this size that did not come from a split are left out, and so are pieces already
    // dying, so the result counts fresh pieces alone.
    std::vector<MeteorStateMachine*> all, out;
    engine::GameObject::FindObjectsOfType(all);
    for (MeteorStateMachine* m : all)
        if (m->EnemyType == type && m->IsSplitPiece && !m->IsDied) out.push_back(m);
    return out;
}

TEST_F(MeteorTest, LargeMeteorShotToDeathSplitsIntoPiecesAndPaysOneStarEach) {
    EnemySpawner* spawner = SpawnerOf(EnemyType::Meteor_Gray_1);
    ASSERT_NE(spawner, nullptr);
    StartRun();
    StepSeconds(1.0);
    MeteorStateMachine* big = Spawned<MeteorStateMachine>(spawner).front();
    GameData& record = *vantro::GlobalData::GameData();
    const int stars = record.MeteorParts;
    // The position is copied before the kill, because the pieces are measured from the place where
    // the rock broke.
    const Vec3 at = big->transform()->position();

    big->GetDamage(big->MaxHealth);
    StepFrames(2);
    auto middle = LivePieces(EnemyType::Meteor_Gray_2);
    ASSERT_EQ(static_cast<int>(middle.size()), big->NumberOfSmallMeteors);
    StepSeconds(1.1);
    for (MeteorStateMachine* p : middle) {
        // Each piece's marker must lie 1 unit from the break, whatever its direction.
        EXPECT_NEAR(glm::distance(p->StartRandomPointMarkerPosition, at), 1.f, 1e-3f);
        EXPECT_TRUE(p->IsDrifting()) << "each piece drifts on its own after flying out";
    }
    for (MeteorStateMachine* p : middle) p->GetDamage(p->MaxHealth);
    StepFrames(2);
    auto small = LivePieces(EnemyType::Meteor_Gray_3);
    // Each middle piece breaks into three, so three middle pieces give nine small ones.
    ASSERT_EQ(small.size(), middle.size() * 3);
    for (MeteorStateMachine* p : small) p->GetDamage(p->MaxHealth);
    StepFrames(2);
    EXPECT_TRUE(LivePieces(EnemyType::Meteor_Gray_3).empty()) << "the smallest size does not split";

    StepSeconds(1.5);
    // One star for the large rock, 3 for the middle pieces and 9 for the small ones make 13.
    EXPECT_EQ(record.MeteorParts, stars + 1 + 3 + 9);
    for (MeteorStateMachine* p : small) EXPECT_FALSE(p->gameObject()->activeSelf()) << "back in its own pool";
    // One rock has gone back and its replacement is not due yet, so the spawner is one short.
    // Pieces must not lower this count, or it would fall by more than one.
    EXPECT_EQ(spawner->spawnedEnemyCount, spawner->enemyCount - 1)
        << "the whole meteor went back through its spawner";
}

TEST_F(MeteorTest, ReusedMeteorDriftsOnItsNewLegOnly) {
    EnemySpawner* spawner = SpawnerOf(EnemyType::Meteor_Gray_1);
    StartRun();
    StepSeconds(1.0);
    MeteorStateMachine* m = Spawned<MeteorStateMachine>(spawner).front();
    // A first life whose leg would end 1.5 s from now, given back half-way.
    const Vec3 nearEnd = MeteorStateMachine::kDriftTarget + Vec3(0.f, 2.f, 0.f);
    m->Spawn(spawner, spawner->XCoordinates, spawner->YCoordinates, nearEnd, true);
    StepSeconds(0.5);
    ASSERT_TRUE(m->IsDrifting());
    // The first leg is given back with about a second left. A timed step surviving from it would
    // strike within the 4 s checked below and show up as a jump or a stop.
    m->GoPool();
    StepFrames(1);

    engine::GameObject* again = EventManager::onTakePool.Raise(static_cast<int>(EnemyType::Meteor_Gray_1));
    ASSERT_EQ(again, m->gameObject()) << "the pool lends the same object out again";
    const Vec3 start{-8.f, 30.f, 0.f};
    m->Spawn(spawner, spawner->XCoordinates, spawner->YCoordinates, start, true);
    const Vec3 dir = glm::normalize(MeteorStateMachine::kDriftTarget - start);
    for (int i = 1; i <= static_cast<int>(4.0 / dt); ++i) {
        StepFrames(1);
        const Vec3 p = m->transform()->position() - start;
        // The path is split into the distance along the new leg and what is left over sideways.
        // The sideways part must stay under 0.001, and after i frames the distance must be i * dt
        // * kDriftSpeed, within 0.05. Checking every frame also catches a brief jump that the end
        // position would hide.
        const float along = glm::dot(p, dir);
        ASSERT_LT(glm::length(p - dir * along), 1e-3f) << "off its new leg at frame " << i;
        ASSERT_NEAR(along, static_cast<float>(i) * dt * MeteorStateMachine::kDriftSpeed, 0.05f)
            << "frame " << i;
    }
}

TEST_F(MeteorTest, TouchHurtsThePlayerAndTakesOnePointFromTheMeteor) {
    EnemySpawner* spawner = SpawnerOf(EnemyType::Meteor_Gray_1);
    StartRun();
    StepSeconds(1.0);
    MeteorStateMachine* m = Spawned<MeteorStateMachine>(spawner).front();
    const float health = m->_currentHealth;
    PutProbe(m->transform()->position());
    StepFrames(3);
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_FLOAT_EQ(probe->hits.front(), m->Damage);
    EXPECT_FLOAT_EQ(m->_currentHealth, health - 1.f);
    EXPECT_FALSE(m->IsDied) << "a big rock survives a touch";
    // The touch took 1 point and this shot takes 2, so the total loss is 3. Had the destroy state
    // swallowed the shot, the loss would stay at 1.
    m->GetDamage(2.f);  // a shot during its destroy state counts as usual
    EXPECT_FLOAT_EQ(m->_currentHealth, health - 3.f);
}

TEST_F(MeteorTest, BackgroundMeteorWithReduceShowsOneLapAfterItsDelay) {
    std::vector<EnvironmentEffectController*> all;
    engine::GameObject::FindObjectsOfType(all);
    EnvironmentEffectController* fx = nullptr;
    for (auto* e : all)
        if (e->isReduce) fx = e;
    ASSERT_NE(fx, nullptr);
    EXPECT_GE(fx->delay, 7.f);
    EXPECT_LE(fx->delay, 40.f);
    // The fixture has already run a second of the level.
    StepSeconds(fx->delay + fx->pathCompleteDuration - 2.0);
    EXPECT_GT(fx->transform()->localScale().x, 0.5f);
    StepSeconds(1.5);
    EXPECT_NEAR(fx->transform()->localScale().x, 0.f, 1e-4f);
}

}  // namespace

namespace {

// Far from the player the level switches spawners off, which ends the timed
// steps of everything under them; switched on again, nothing stays stuck.
TEST_F(MeteorTest, SpawnerSwitchedOffAndOnAgainLosesNoAlienAndNoDrift) {
    EnemySpawner* rocks = SpawnerOf(EnemyType::Meteor_Gray_1);
    EnemySpawner* aliens = SpawnerOf(EnemyType::Alien_4_Melee);
    StartRun();
    StepSeconds(1.0);
    // The last and the first rock of the list are taken so that one can drift while the other
    // breaks. The check below makes sure the spawner supplied two.
    MeteorStateMachine* drifting = Spawned<MeteorStateMachine>(rocks).back();
    MeteorStateMachine* dying = Spawned<MeteorStateMachine>(rocks).front();
    EnemyStateMachine* alien = Spawned<EnemyStateMachine>(aliens).front();
    ASSERT_NE(drifting, dying);
    dying->GetDamage(dying->MaxHealth);
    alien->GetDamage(alien->_maxHealth);
    // The short wait leaves both deaths under way when the spawners go off, so their remaining
    // steps are the ones cut short.
    StepSeconds(0.2);
    rocks->gameObject()->SetActive(false);
    aliens->gameObject()->SetActive(false);
    StepSeconds(2.0);
    rocks->gameObject()->SetActive(true);
    aliens->gameObject()->SetActive(true);
    StepSeconds(0.5);
    EXPECT_FALSE(dying->gameObject()->activeSelf()) << "the broken rock went back";
    EXPECT_FALSE(alien->gameObject()->activeSelf()) << "the dead alien went back";
    // One short is the right count here: the dead one was given back once and has not been
    // replaced yet. A body that got stuck would leave the count full.
    EXPECT_EQ(rocks->spawnedEnemyCount, rocks->enemyCount - 1);
    EXPECT_EQ(aliens->spawnedEnemyCount, aliens->enemyCount - 1);
    EXPECT_TRUE(drifting->IsDrifting());
    // The long wait covers the respawn delay. Reaching the full count again shows that the
    // interrupted return still led to a replacement.
    StepSeconds(46.0);
    EXPECT_EQ(rocks->spawnedEnemyCount, rocks->enemyCount) << "refilled after all";
    EXPECT_EQ(aliens->spawnedEnemyCount, aliens->enemyCount);
}

}  // namespace
