/*
 * Checks the physics queries, that is sphere overlaps, raycasts and the same overlap question put
 * to one collider. The tests build small scenes with the fixture's helpers, run fixed steps or a
 * transform sync where a query must see positions changed since, then compare results with
 * distances worked out by hand. The overlap helper writes into one buffer shared by the whole
 * fixture, so a result that must outlive the next call is copied out first. Many cases come in
 * pairs just inside and just outside a limit, so changing a size or position means working out
 * both again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Layer indices, not masks: a query takes 1 << index, so kA is bit 2 and kB is bit 4.
constexpr int kA = 1, kB = 2;

class Queries : public PhysicsTest {
protected:
    // Returns how many colliders were found; only that many entries at the front of buffer belong
    // to this call, so callers must not read past the count.
    int Overlap(const Vec3& c, float r, int mask, QueryTriggers t = QueryTriggers::Collide) {
        return Physics::OverlapSphere(c, r, buffer, mask, t);
    }
    // Larger than the biggest result here (8), so the counts are not cut short by the buffer.
    std::array<Collider*, 16> buffer{};
};

TEST_F(Queries, OverlapHonoursMasksAndBufferLimitsInAStableOrder) {
    std::vector<Collider*> a, b;
    // Centres run from x = 0 to 2, and the second row from y = 0 to 1, so all eight lie well
    // within the query radius of 5.
    for (int i = 0; i < 5; ++i)
        a.push_back(Sphere("a" + std::to_string(i), Vec3(0.5f * i, 0.f, 0.f), 0.2f, kA));
    for (int i = 0; i < 3; ++i)
        b.push_back(Sphere("b" + std::to_string(i), Vec3(0.f, 0.5f * i, 0.f), 0.2f, kB));
    // On a matching layer but 50 units away: it would turn the 5 below into 6 if distance were
    // ignored.
    Sphere("far", Vec3(50.f, 0.f, 0.f), 0.2f, kA);
    FixedSteps(3);

    const int maskA = 1 << kA, maskAB = (1 << kA) | (1 << kB);
    EXPECT_EQ(Overlap(Vec3(0.f), 5.f, maskA), 5);
    EXPECT_EQ(Overlap(Vec3(0.f), 5.f, 1 << kB), 3);
    EXPECT_EQ(Overlap(Vec3(0.f), 5.f, 1 << 7), 0);
    ASSERT_EQ(Overlap(Vec3(0.f), 5.f, maskAB), 8);
    // Copied because the next query writes over buffer; this is the order the later calls are
    // compared with.
    std::vector<Collider*> all(buffer.begin(), buffer.begin() + 8);
    std::vector<Collider*> expected = a;
    expected.insert(expected.end(), b.begin(), b.end());
    // Compared as a set, since the order of results need not be the order of creation.
    EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), expected.begin(), expected.end()));

    // The same world answers in the same order; a small buffer keeps the first found.
    ASSERT_EQ(Overlap(Vec3(0.f), 5.f, maskAB), 8);
    EXPECT_EQ(std::vector<Collider*>(buffer.begin(), buffer.begin() + 8), all);
    std::array<Collider*, 3> small{};
    ASSERT_EQ(Physics::OverlapSphere(Vec3(0.f), 5.f, small, maskAB), 3);
    EXPECT_EQ(std::vector<Collider*>(small.begin(), small.end()),
              std::vector<Collider*>(all.begin(), all.begin() + 3));
    // A buffer with no room is valid input and gives a count of 0.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0.f), 5.f, std::span<Collider*>(), maskAB), 0);

    // Switched-off colliders and (when asked) triggers are left out.
    a[0]->SetEnabled(false);
    // Both changes must show without another step. Of 8 colliders one is now off, leaving 7; the
    // trigger still counts under the default Collide and drops out under Ignore, leaving 6.
    b[0]->SetIsTrigger(true);
    EXPECT_EQ(Overlap(Vec3(0.f), 5.f, maskAB), 7);
    EXPECT_EQ(Overlap(Vec3(0.f), 5.f, maskAB, QueryTriggers::Ignore), 6);
}

// A body's colliders may sit on different layers; each answers for its own.
TEST_F(Queries, OverlapOnABodyWithSeveralCollidersHonoursEachCollidersLayer) {
    SphereCollider* own = Sphere("body", Vec3(0.f), 0.3f, kA);
    auto* rb = own->gameObject()->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    SphereCollider* part = Sphere("part", Vec3(1.f, 0.f, 0.f), 0.3f, kB);
    // The parent sits unrotated at the origin, so the part's local and world positions are both
    // (1, 0, 0).
    part->transform()->SetParent(own->transform());
    FixedSteps(2);

    struct Case {
        const char* what;
        int mask;
        std::vector<Collider*> expected;
    } cases[] = {
        {"own layer", 1 << kA, {own}},
        {"the part's layer", 1 << kB, {part}},
        {"both", (1 << kA) | (1 << kB), {own, part}},
        {"neither", 1 << 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = Overlap(Vec3(0.5f, 0.f, 0.f), 2.f, c.mask);
        std::vector<Collider*> got(buffer.begin(), buffer.begin() + n);
        EXPECT_TRUE(std::is_permutation(got.begin(), got.end(), c.expected.begin(), c.expected.end()));
        // The permutation check already fails on different lengths; this one adds the two counts
        // to the failure message.
        EXPECT_EQ(got.size(), c.expected.size());
    }
}

// Each near miss and hit differs by about 0.1 around the true surface. The box corner is sqrt(3 *
// 0.5²) = 0.866 from (1.5, 1.5, 1.5), so radius 0.8 misses and 0.9 hits. The capsule ends at z =
// 1.5, so a centre at 1.9 is 0.4 away and one at 2.1 is 0.6 away, against a radius of 0.5.
TEST_F(Queries, OverlapUsesTheTrueShapeScaledByItsTransform) {
    struct Case {
        const char* what;
        Vec3 at;
        float radius;
        bool hit;
    };
    auto* box = Box("box", Vec3(0.f), Vec3(2.f));  // corner at (1, 1, 1)
    auto* capsule =
        Make("capsule", Vec3(10.f, 0.f, 0.f))->AddComponent<CapsuleCollider>(0.5f, 3.f, 2);  // along z
    auto* scaled = Sphere("scaled", Vec3(20.f, 0.f, 0.f), 0.5f);
    scaled->transform()->SetLocalScale(Vec3(1.f, 4.f, 1.f));  // radius 2 (largest axis)
    // No step runs in this test, so the scale set above reaches the queries only through this
    // sync.
    World().SyncTransforms();
    const Case cases[] = {
        {"box face", Vec3(1.4f, 0.f, 0.f), 0.5f, true},
        {"box corner region, in the AABB only", Vec3(1.5f, 1.5f, 1.5f), 0.8f, false},
        {"box corner reached", Vec3(1.5f, 1.5f, 1.5f), 0.9f, true},
        {"capsule cap end", Vec3(10.f, 0.f, 1.9f), 0.5f, true},
        {"past the cap", Vec3(10.f, 0.f, 2.1f), 0.5f, false},
        {"capsule side misses at its length", Vec3(10.f, 1.2f, 0.f), 0.5f, false},
        {"capsule side", Vec3(10.f, 0.9f, 0.f), 0.5f, true},
        {"scaled sphere", Vec3(20.f, 2.4f, 0.f), 0.5f, true},
        {"beyond scaled sphere", Vec3(20.f, 2.6f, 0.f), 0.5f, false},
    };
    const Collider* colliders[] = {box, capsule, scaled};
    for (const Case& c : cases) {
        EXPECT_EQ(Overlap(c.at, c.radius, LayerMask::kEverything) > 0, c.hit) << c.what;
        // Asked one by one, the colliders give the query's answer.
        bool any = false;
        for (const Collider* one : colliders)
            any = any || one->OverlapsSphere(c.at, c.radius, LayerMask::kEverything);
        EXPECT_EQ(any, c.hit) << c.what << " (asked of each collider)";
    }
}

// Watching one known collider: the answer a query would give, placed as of the
// last sync, on its layer, only while it is in the world.
TEST_F(Queries, OneColliderAnswersAsASphereQueryWould) {
    auto* s = Sphere("watched", Vec3(0.f), 0.5f, kA);
    FixedSteps(1);
    // The centres are 0.9 apart and the radii add up to 1, so the spheres overlap and only the
    // layer decides the next line.
    EXPECT_TRUE(s->OverlapsSphere(Vec3(0.f, 0.9f, 0.f), 0.5f, 1 << kA));
    EXPECT_FALSE(s->OverlapsSphere(Vec3(0.f, 0.9f, 0.f), 0.5f, 1 << kB)) << "another layer";
    s->transform()->SetPosition(Vec3(10.f, 0.f, 0.f));
    EXPECT_TRUE(s->OverlapsSphere(Vec3(0.f), 0.1f, 1 << kA)) << "where the last sync left it";
    Physics::SyncTransforms();
    EXPECT_FALSE(s->OverlapsSphere(Vec3(0.f), 0.1f, 1 << kA));
    EXPECT_TRUE(s->OverlapsSphere(Vec3(10.f, 0.f, 0.f), 0.1f, 1 << kA));
    // Switching off needs no sync: the same question was answered with true one line earlier.
    s->SetEnabled(false);
    EXPECT_FALSE(s->OverlapsSphere(Vec3(10.f, 0.f, 0.f), 0.1f, 1 << kA)) << "switched off";
}

TEST_F(Queries, QueriesFollowCollidersMovedByCodeAfterTheStep) {
    auto* s = Sphere("mover", Vec3(0.f), 0.5f);
    s->transform()->SetPosition(Vec3(10.f, 0.f, 0.f));
    EXPECT_EQ(Overlap(Vec3(10.f, 0.f, 0.f), 0.1f, LayerMask::kEverything), 0) << "not before a sync";
    FixedSteps(1);
    EXPECT_EQ(Overlap(Vec3(10.f, 0.f, 0.f), 0.1f, LayerMask::kEverything), 1);
    s->transform()->SetPosition(Vec3(-10.f, 0.f, 0.f));
    // A sync alone is enough to move the collider for queries; the old place must be empty
    // afterwards as well.
    Physics::SyncTransforms();
    EXPECT_EQ(Overlap(Vec3(-10.f, 0.f, 0.f), 0.1f, LayerMask::kEverything), 1);
    EXPECT_EQ(Overlap(Vec3(10.f, 0.f, 0.f), 0.1f, LayerMask::kEverything), 0);
}

TEST_F(Queries, RayDownOntoASphereReturnsTheOutwardNormal) {
    const Vec3 centre(1.f, 2.f, 3.f);
    auto* planet = Sphere("planet", centre, 5.f, kA);
    // From points 8 units out, aimed at the centre or slightly off it.
    const Vec3 dirs[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, 3, 0.5f}, {0.3f, -1, 0.2f}};
    for (const Vec3& d : dirs) {
        Vec3 n = glm::normalize(d);
        // The ray runs back along n through the centre, so it meets the surface after 8 - 5 = 3
        // units and the normal there is n itself.
        Vec3 origin = centre + n * 8.f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, -n, hit, 10.f, 1 << kA));
        EXPECT_EQ(hit.collider, planet);
        EXPECT_NEAR(hit.distance, 3.f, 1e-4f);
        EXPECT_LT(glm::length(hit.normal - n), 1e-4f);
        EXPECT_LT(glm::length(hit.point - (centre + n * 5.f)), 1e-4f);
    }
    // Off-centre ray: the normal is still the sphere's radial direction at the hit.
    RaycastHit hit;
    // With the ray 3 units beside the centre and a radius of 5, the hit is sqrt(25 - 9) = 4 above
    // it, so the normal is (3, 4, 0) / 5 and its x is 0.6.
    ASSERT_TRUE(Physics::Raycast(centre + Vec3(3.f, 10.f, 0.f), Vec3(0.f, -1.f, 0.f), hit));
    EXPECT_LT(glm::length(hit.normal - glm::normalize(hit.point - centre)), 1e-4f);
    EXPECT_NEAR(hit.normal.x, 0.6f, 1e-4f);
}

TEST_F(Queries, RayMissesAndFilters) {
    Sphere("planet", Vec3(0.f), 5.f, kA);
    // Spans y = 7.75 to 8.25, above the rays that start at y = 7 and in the way of the one from y
    // = 20, which meets it after 20 - 8.25 = 11.75.
    Box("wall", Vec3(0.f, 8.f, 0.f), Vec3(4.f, 0.5f, 4.f), kB);
    RaycastHit hit;
    const Vec3 down(0.f, -1.f, 0.f);
    // The sphere's top is at y = 5, 2 units below the start, so 1.9 falls short and 2.1 reaches
    // it.
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f, 7.f, 0.f), down, hit, 1.9f, 1 << kA)) << "short of the surface";
    EXPECT_TRUE(Physics::Raycast(Vec3(0.f, 7.f, 0.f), down, hit, 2.1f, 1 << kA));
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f, 7.f, 0.f), down, hit, 10.f, 1 << kB))
        << "mask leaves only the wall";
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f), down, hit, 10.f, 1 << kA)) << "starting inside";
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f, 7.f, 0.f), Vec3(0.f), hit)) << "no direction";
    // The closest of two along the ray wins: the wall lies between.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.f, 20.f, 0.f), down, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    EXPECT_NEAR(hit.distance, 11.75f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-5f);
    // A zero direction is a plain miss, not an error to log.
    EXPECT_TRUE(errors.empty());
}

TEST_F(Queries, BadInputLogsOnceAndFindsNothing) {
    Sphere("s", Vec3(0.f), 1.f);
    const float nan = std::nanf("");
    EXPECT_EQ(Overlap(Vec3(0.f), -1.f, LayerMask::kEverything), 0);
    EXPECT_EQ(Overlap(Vec3(nan, 0.f, 0.f), 1.f, LayerMask::kEverything), 0);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f), hit, nan));
    // Three bad calls, two overlaps and a raycast, leave a single line between them.
    EXPECT_EQ(errors.size(), 1u);
    // An infinite distance is allowed, unlike NaN.
    EXPECT_TRUE(Physics::Raycast(Vec3(0.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f), hit, Physics::kInfinity));
}

TEST_F(Queries, NoWorldYetMeansNothingFound) {
    EXPECT_EQ(Overlap(Vec3(0.f), 5.f, LayerMask::kEverything), 0);
    EXPECT_FALSE(Physics::Raycast(Vec3(0.f), Vec3(1.f, 0.f, 0.f)));
    // Asked last, to show that the queries above did not create the world themselves.
    EXPECT_EQ(runtime().GetSystem<PhysicsWorld>(), nullptr);
}

}  // namespace
}  // namespace engine::test
