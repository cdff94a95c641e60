/*
 * Exercises the nearest-target search and the in-zone check against real sphere colliders. Tests
 * place colliders through Target, keep the transforms it returns and compare those pointers with
 * what the search yields. Where the outcome depends on the order in which the physics query
 * reports hits, the test runs the query itself and derives its expectation from that array, so no
 * particular order is assumed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/Extentions.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

constexpr int kEnemy = 9, kPlayer = 6;
// A layer number is a bit index: layer 9 gives the mask 512.
constexpr int kEnemyMask = 1 << kEnemy;

class NearestTarget : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The layer table is reached through static calls and would carry over between tests, so
        // it is reset both here and after the engine teardown.
        engine::LayerMask::ResetTable();
        seeker = GameObject::Create("seeker")->transform();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::LayerMask::ResetTable();
    }
    // Defaults to a half-unit sphere on the enemy layer, so a test spells out just what matters to
    // it.
    Transform* Target(const std::string& name, const Vec3& at, float radius = 0.5f, int layer = kEnemy) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        go->AddComponent<engine::SphereCollider>(radius);
        return go->transform();
    }
    Transform* Closest(float radius, int mask = kEnemyMask) {
        return Extentions::GetClosest(seeker, mask, radius);
    }

    Transform* seeker = nullptr;
};

TEST_F(NearestTarget, NothingInRangeGivesNone) {
    EXPECT_EQ(Closest(10.f), nullptr);
    Target("far", Vec3(20.f, 0.f, 0.f));
    EXPECT_EQ(Closest(10.f), nullptr);
}

TEST_F(NearestTarget, PicksTheNearestTransformOnTheMask) {
    Target("mid", Vec3(4.f, 0.f, 0.f));
    Transform* near = Target("near", Vec3(0.f, -3.f, 0.f));
    // At distance 1 it beats "near" at distance 3 as soon as the mask includes its layer.
    Target("player", Vec3(1.f, 0.f, 0.f), 0.5f, kPlayer);  // nearer, other layer
    Target("outside", Vec3(0.f, 0.f, 12.f));
    EXPECT_EQ(Closest(10.f), near);
    EXPECT_EQ(Closest(10.f, kEnemyMask | (1 << kPlayer))->gameObject()->name(), "player");
}

TEST_F(NearestTarget, DistanceIsToTheTransformNotTheSurface) {
    // The big one's surface is nearer, its centre is not.
    Target("big", Vec3(6.f, 0.f, 0.f), 5.5f);
    // The big sphere's surface is 6 - 5.5 = 0.5 from the seeker but its centre is 6 away; this
    // centre is 3 away. Both spheres overlap the search radius of 4, so both are candidates.
    Transform* small = Target("small", Vec3(0.f, 0.f, 3.f), 0.2f);
    EXPECT_EQ(Closest(4.f), small);
}

TEST_F(NearestTarget, OnATieTheFirstFoundWins) {
    Transform* left = Target("left", Vec3(3.f, 0.f, 0.f));
    Transform* right = Target("right", Vec3(-3.f, 0.f, 0.f));
    std::array<engine::Collider*, 2> found{};
    // Same centre, radius and mask as the search below, so the hits should come in the same order.
    ASSERT_EQ(engine::Physics::OverlapSphere(Vec3(0.f), 5.f, found, kEnemyMask), 2);
    Transform* first = found[0]->transform();
    EXPECT_TRUE(first == left || first == right);
    EXPECT_EQ(Closest(5.f), first);
}

TEST_F(NearestTarget, OnlyTheFirstHundredFoundAreConsidered) {
    // A tight cluster, all inside the search from anywhere near it, so the order
    // in which they are found does not depend on where the seeker stands.
    for (int i = 0; i < 150; ++i) {
        float a = 0.37f * static_cast<float>(i);
        Target("t" + std::to_string(i), Vec3(std::cos(a), std::sin(a), 0.01f * static_cast<float>(i)), 0.05f);
    }
    // Larger than the 150 targets, so this query is not cut short and shows the complete order.
    std::array<engine::Collider*, 200> all{};
    ASSERT_EQ(engine::Physics::OverlapSphere(Vec3(0.f), 50.f, all, kEnemyMask), 150);
    // Stand on one found after the first hundred: it is the nearest but not considered.
    Transform* skipped = all[120]->transform();
    // At distance zero this target would win if it were considered at all.
    seeker->SetPosition(skipped->position());
    Transform* expected = nullptr;
    float best = 1e30f;
    // Repeats the search by hand over the first hundred hits. The strict comparison keeps the
    // earlier one on a tie, as the search does.
    for (int i = 0; i < 100; ++i) {
        Vec3 d = all[static_cast<size_t>(i)]->transform()->position() - seeker->position();
        if (glm::dot(d, d) < best) {
            best = glm::dot(d, d);
            expected = all[static_cast<size_t>(i)]->transform();
        }
    }
    EXPECT_EQ(Closest(50.f), expected);
    EXPECT_NE(Closest(50.f), skipped);
}

TEST_F(NearestTarget, TargetInZone) {
    Transform* decoy = Target("decoy", Vec3(0.f, 1.f, 0.f), 0.5f, kPlayer);
    Transform* player = Target("player", Vec3(2.f, 0.f, 0.f), 0.5f, kPlayer);
    const int playerMask = 1 << kPlayer;
    EXPECT_TRUE(Extentions::IsTargetInZone(seeker, player, 3.f, playerMask, 100));
    EXPECT_FALSE(Extentions::IsTargetInZone(seeker, player, 1.f, playerMask, 100)) << "out of range";
    EXPECT_FALSE(Extentions::IsTargetInZone(seeker, player, 3.f, kEnemyMask, 100)) << "other layer";
    // With a limit of one only the first found counts.
    std::array<engine::Collider*, 1> first{};
    ASSERT_EQ(engine::Physics::OverlapSphere(seeker->position(), 3.f, first, playerMask), 1);
    // Whichever of the two was not reported first; it is in range and on the mask, yet lies beyond
    // a limit of one.
    Transform* other = first[0]->transform() == player ? decoy : player;
    EXPECT_TRUE(Extentions::IsTargetInZone(seeker, first[0]->transform(), 3.f, playerMask, 1));
    EXPECT_FALSE(Extentions::IsTargetInZone(seeker, other, 3.f, playerMask, 1));
    EXPECT_TRUE(Extentions::IsTargetInZone(seeker, player, 3.f, playerMask, 250)) << "a limit above 100";
    EXPECT_FALSE(Extentions::IsTargetInZone(seeker, nullptr, 3.f, playerMask, 100));
    EXPECT_FALSE(Extentions::IsTargetInZone(seeker, player, 3.f, playerMask, 0));
    // A null target, a zero limit and a miss are ordinary negative answers and log nothing, unlike
    // a null seeker.
    EXPECT_TRUE(errors.empty());
}

TEST_F(NearestTarget, MissingSeekerLogsAndFindsNothing) {
    Target("t", Vec3(0.f));
    EXPECT_EQ(Extentions::GetClosest(nullptr, kEnemyMask, 5.f), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
