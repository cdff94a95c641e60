// The survivor player's search and fire, on the real level against placed targets.
#include <algorithm>
#include <cmath>

#include "SurvivorRunFixture.h"
#include "core/DataAssets.h"
#include "core/WeaponData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

TEST_F(SurvivorRunTest, NothingInRangeFiresNothing) {
    OpenLevel();
    StartRun();
    // Just outside the weapon's range (14 for the first blaster).
    PlaceTarget(PlayerAt() + engine::Vec3(player->AttackRange + 1.5f, 0.f, 0.f));
    StepSeconds(3.0);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(player->ClosestTarget.Get(), nullptr);
    EXPECT_EQ(player->AttackStateManager.currentState, player->playerEnemySearchState.get());
}

TEST_F(SurvivorRunTest, TheClosestTargetInRangeIsLocked) {
    OpenLevel();
    StartRun();
    const engine::Vec3 p = PlayerAt();
    PlaceTarget(p + engine::Vec3(9.f, 0.f, 0.f), "Far");
    DummyTarget* nearest = PlaceTarget(p + engine::Vec3(0.f, -5.f, 0.f), "Near");
    PlaceTarget(p + engine::Vec3(-6.f, 4.f, 0.f), "Middle");
    StepFrames(3);
    ASSERT_NE(player->ClosestTarget.Get(), nullptr);
    EXPECT_EQ(player->ClosestTarget.Get(), nearest->transform());
    EXPECT_EQ(player->AttackStateManager.currentState, player->playerAttackState.get());
}

TEST_F(SurvivorRunTest, OnEqualDistancesTheFirstFoundWins) {
    OpenLevel();
    StartRun();
    const engine::Vec3 p = PlayerAt();
    DummyTarget* a = PlaceTarget(p + engine::Vec3(6.f, 0.f, 0.f), "A");
    DummyTarget* b = PlaceTarget(p + engine::Vec3(-6.f, 0.f, 0.f), "B");
    for (int i = 0; i < 10 && !player->ClosestTarget.Get(); ++i) StepFrames(1);
    // Whichever of the two the overlap query reports first (in the frame of the lock) is the one locked.
    engine::Collider* found[8] = {};
    engine::Physics::SyncTransforms();
    const int n = engine::Physics::OverlapSphere(PlayerAt(), player->AttackRange, found, player->TargetLayer);
    ASSERT_EQ(n, 2);
    engine::Transform* first = found[0]->transform();
    ASSERT_TRUE(first == a->transform() || first == b->transform());
    const engine::Vec3 at = PlayerAt();
    ASSERT_EQ(glm::dot(a->transform()->position() - at, a->transform()->position() - at),
              glm::dot(b->transform()->position() - at, b->transform()->position() - at))
        << "not a tie: the player is at " << at.x << ", " << at.y;
    EXPECT_EQ(player->ClosestTarget.Get(), first);
}

// Shots follow the selected weapon's interval and damage: the first after
// 0.5 s of lock, then one every fireRate; each bullet brings the weapon's damage.
TEST_F(SurvivorRunTest, ShotsFollowTheSelectedWeapon) {
    struct Case {
        WeaponType weapon;
        float damage = 0.f, fireRate = 0.f;
    };
    for (Case c : {Case{WeaponType::STAR_BLASTER}, Case{WeaponType::NEBULA_CANNON}}) {
        SCOPED_TRACE(EnumName(c.weapon));
        UnloadConfiguration();
        data().PlayerActiveWeapon = c.weapon;
        // The authored row of the weapon's current level.
        int level = 1;
        for (const ::WeaponsSettings& s : data().WeaponsSettings)
            if (s.weaponType == c.weapon) level = std::max(1, s.level);
        const WeaponData* wd = DataAssets::Get<WeaponData>("WeaponData_" + std::string(EnumName(c.weapon)));
        ASSERT_GE(static_cast<int>(wd->weaponUpgrades.size()), level);
        c.damage = wd->weaponUpgrades[static_cast<size_t>(level - 1)].damage;
        c.fireRate = wd->weaponUpgrades[static_cast<size_t>(level - 1)].fireRate;
        OpenLevel();
        EXPECT_FLOAT_EQ(player->damage, c.damage);
        EXPECT_FLOAT_EQ(player->FireRate, c.fireRate);
        StartRun();
        DummyTarget* t = PlaceTarget(PlayerAt() + engine::Vec3(0.f, 6.f, 0.f));
        const float window = 0.5f + 4.f * c.fireRate + 0.1f;  // the first shot and four more
        StepSeconds(window);
        EXPECT_EQ(Shots(), 5);
        // Out of range: no more shots, while the bullets in flight still reach it.
        t->transform()->SetPosition(PlayerAt() + engine::Vec3(100.f, 0.f, 0.f));
        StepSeconds(1.5);
        EXPECT_EQ(Shots(), 5);
        ASSERT_GE(t->hits.size(), 5u);
        for (float h : t->hits) EXPECT_FLOAT_EQ(h, c.damage);
    }
}

TEST_F(SurvivorRunTest, ADeadTargetIsDroppedAndTheNextOneTaken) {
    OpenLevel();
    StartRun();
    DummyTarget* first = PlaceTarget(PlayerAt() + engine::Vec3(0.f, 4.f, 0.f), "First");
    DummyTarget* second = PlaceTarget(PlayerAt() + engine::Vec3(0.f, -8.f, 0.f), "Second");
    StepFrames(3);
    ASSERT_EQ(player->ClosestTarget.Get(), first->transform());
    first->IsDied = true;
    first->gameObject()->SetActive(false);
    StepFrames(3);
    EXPECT_EQ(player->ClosestTarget.Get(), second->transform());
}

TEST_F(SurvivorRunTest, TheBossFightWidensTheRangeByTwo) {
    OpenLevel();
    StartRun();
    const float range = player->AttackRange;
    EventManager::onBossSequence.Raise();
    EXPECT_FLOAT_EQ(player->AttackRange, range + 2.f);
    EXPECT_TRUE(player->FightingBoss);
}

TEST_F(SurvivorRunTest, FlightFollowsTheJoystickAndDriftsWhenReleased) {
    OpenLevel();
    StartRun();
    engine::Rigidbody* rb = player->Rb.Get();
    ASSERT_NE(rb, nullptr);
    ASSERT_FALSE(rb->isKinematic());
    // No joystick input: the velocity only closes dt * 0.6 of its gap to zero each frame.
    rb->SetVelocity(engine::Vec3(6.f, 0.f, 0.f));
    StepFrames(1);
    EXPECT_NEAR(rb->velocity().x, 6.f * (1.f - dt * 0.6f), 0.05f);
    EXPECT_EQ(player->MovementStateManager.currentState, player->playerIdleState.get());
}

}  // namespace
