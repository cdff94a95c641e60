/*
 * Checks the slerp of plain vectors, which turns the direction along the arc while the length is
 * blended linearly between the two inputs. Where no arc is defined it must still give a usable
 * result: zero or parallel inputs blend in a straight line, and opposite inputs turn through some
 * perpendicular.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace engine {
namespace {

TEST(VectorSlerp, TurnsAlongTheArcAndBlendsTheLength) {
    struct Case {
        Vec3 a, b;
        float t;
        Vec3 expected;
    };
    const float h = 0.70710678f;
    // In the second case the length halfway from 2 to 4 is 3 and the direction is at 45 degrees,
    // hence 3 * h on both axes.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 0.5f, {h, h, 0}},          // a quarter turn, halfway
        {{2, 0, 0}, {0, 4, 0}, 0.5f, {3 * h, 3 * h, 0}},  // length goes 2 -> 4 linearly
        {{1, 0, 0}, {0, 1, 0}, 0.f, {1, 0, 0}},          {{1, 0, 0}, {0, 1, 0}, 1.f, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, 2.f, {0, 1, 0}},       // t is clamped
        {{0, 0, 0}, {0, 2, 0}, 0.25f, {0, 0.5f, 0}},  // from zero: linear
        {{0, 0, 3}, {0, 0, 5}, 0.5f, {0, 0, 4}},      // parallel: linear
    };
    for (const Case& c : cases) {
        const Vec3 r = math::Slerp(c.a, c.b, c.t);
        EXPECT_NEAR(glm::length(r - c.expected), 0.f, 1e-4f)
            << "t=" << c.t << " got (" << r.x << ", " << r.y << ", " << r.z << ")";
    }
}

TEST(VectorSlerp, OppositeVectorsTurnThroughAPerpendicular) {
    const Vec3 r = math::Slerp(Vec3(1, 0, 0), Vec3(-1, 0, 0), 0.5f);
    // Many planes contain two opposite vectors, so the halfway point is held to length 1 and x =
    // 0, and its direction within the y-z plane is left open.
    EXPECT_NEAR(glm::length(r), 1.f, 1e-4f);
    EXPECT_NEAR(r.x, 0.f, 1e-4f);
    const Vec3 end = math::Slerp(Vec3(1, 0, 0), Vec3(-1, 0, 0), 1.f);
    EXPECT_NEAR(glm::length(end - Vec3(-1, 0, 0)), 0.f, 1e-4f);
}

}  // namespace
}  // namespace engine
