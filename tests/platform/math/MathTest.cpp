/*
 * Pins down the conventions of the math library as numbers: a left-handed frame with +Z forward,
 * angles in degrees, and Euler angles applied Z first, then X, then Y. Expected vectors are
 * compared through Near, and rotations mostly by the angle between them, because different Euler
 * triples can describe one rotation. The remaining tests fix clamping, wrapping and the results
 * for degenerate input such as zero vectors.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace engine {
namespace {
using namespace math;

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    // The tolerance is an absolute distance, so it suits the short vectors used here; at a length
    // of 1000 a float's own spacing already exceeds the default 1e-5.
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

TEST(MathConventions, EulerAnglesTurnTheAxesLeftHanded) {
    struct Case {
        Vec3 euler;
        Vec3 in, out;
    };
    const Case cases[] = {
        {{0, 90, 0}, Forward, Right},                              // yaw right: +Z to +X
        {{90, 0, 0}, Forward, Down},                               // pitch: nose down
        {{0, 0, 90}, Up, Left},                                    // roll: +Y to -X
        {{0, 0, 90}, Right, Up},      {{0, 90, 90}, Up, Forward},  // Z first, then Y
        {{90, 90, 0}, Forward, Down},  // X first, then Y: the yaw no longer moves it
        {{0, 180, 0}, Right, Left},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Euler(c.euler) * c.in, c.out)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
}

TEST(MathConventions, EulerAnglesRoundTripInto0To360) {
    const Vec3 angles[] = {{10, 20, 30}, {-10, 370, 5}, {80, 200, 300}, {0, 0, 0}, {45, 0, 359}};
    for (Vec3 e : angles) {
        Vec3 back = EulerAngles(Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        // The rotations are compared, not the triples: {-10, 370, 5} cannot come back as written,
        // since the results must lie in 0 to 360.
        EXPECT_LT(Angle(Euler(back), Euler(e)), 1e-2f);
    }
    EXPECT_TRUE(Near(EulerAngles(Euler(30, 60, 90)), {30, 60, 90}, 1e-3f));
}

TEST(MathConventions, LookAndFromToRotations) {
    EXPECT_LT(Angle(LookRotation(Right), Euler(0, 90, 0)), 1e-3f);
    EXPECT_LT(Angle(LookRotation(Down), Euler(90, 0, 0)), 1e-3f);
    Quat q = LookRotation({1, 1, 1}, Up);
    EXPECT_TRUE(Near(q * Forward, glm::normalize(Vec3{1, 1, 1})));
    EXPECT_NEAR(glm::dot(q * Right, Up), 0.f, 1e-5f) << "stays upright: no roll";
    // With forward parallel to up, the two give no sideways axis, so another one has to be picked;
    // the roll is therefore left unchecked.
    EXPECT_TRUE(Near(LookRotation(Up) * Forward, Up)) << "forward parallel to up still looks there";
    EXPECT_EQ(LookRotation(Vec3(0.f)), Identity);

    EXPECT_TRUE(Near(FromToRotation(Up, Forward) * Up, Forward));
    // Opposite vectors have a zero cross product and so no unique turning axis. Any half turn that
    // lands on Left passes.
    EXPECT_TRUE(Near(FromToRotation(Right, Left) * Right, Left)) << "opposite directions";
    EXPECT_TRUE(Near(FromToRotation({0, 2, 0}, {3, 0, 0}) * Up, Right)) << "lengths do not matter";
    EXPECT_EQ(FromToRotation(Vec3(0.f), Up), Identity);
}

TEST(MathConventions, SlerpTakesTheShortWayAndClamps) {
    EXPECT_LT(Angle(Slerp(Identity, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 1e-3f);
    // From 350 to 10 degrees the short way is 20 degrees through zero, so halfway is no rotation
    // at all. The long way would give 180.
    EXPECT_LT(Angle(Slerp(Euler(0, 350, 0), Euler(0, 10, 0), 0.5f), Identity), 1e-3f);
    EXPECT_LT(Angle(Slerp(Identity, Euler(0, 90, 0), 2.f), Euler(0, 90, 0)), 1e-3f);
    EXPECT_NEAR(Angle(RotateTowards(Identity, Euler(0, 90, 0), 30.f), Identity), 30.f, 1e-2f);
}

TEST(MathConventions, SmoothDampIsCriticallyDampedAndNeverOvershoots) {
    float v = 0.f;
    // v is both input and output: it carries the speed from one call to the next, so one variable
    // has to stay with one motion and start at zero.
    float x = SmoothDamp(0.f, 10.f, v, 1.f, 0.1f);
    EXPECT_NEAR(x, 0.17265f, 1e-4f);  // first step of the reference formula
    EXPECT_NEAR(v, 3.27578f, 1e-4f);
    for (int i = 0; i < 200; ++i) {
        x = SmoothDamp(x, 10.f, v, 1.f, 0.1f);
        ASSERT_LE(x, 10.f);
    }
    EXPECT_NEAR(x, 10.f, 1e-3f);

    Vec3 vel(0.f), p(0.f);
    for (int i = 0; i < 200; ++i) {
        p = SmoothDamp(p, {0, 0, 5}, vel, 0.3f, 0.05f, 2.f);
        ASSERT_LE(p.z, 5.f);
        if (i == 0) {
            // One step of 0.05 s at the limit of 2 units/s may cover 0.1 units at most.
            EXPECT_LE(glm::length(p) / 0.05f, 2.f + 1e-3f) << "maxSpeed bounds the first step";
        }
    }
    EXPECT_TRUE(Near(p, {0, 0, 5}, 1e-3f));
}

TEST(MathConventions, ApproximateEqualityUsesSquaredDistanceBelow1e10) {
    // The gap of 5e-6 squares to 2.5e-11, under the limit; the next one, 1e-4, squares to 1e-8 and
    // is over it. In distance the limit is 1e-5.
    EXPECT_TRUE(Approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.000005f}));
    EXPECT_FALSE(Approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.0001f}));
    EXPECT_TRUE(Approximately(Vec2{0, 0}, Vec2{0, 9e-6f}));
    EXPECT_FALSE(Approximately(Vec2{0, 0}, Vec2{0, 2e-5f}));
    // For scalars the tolerance grows with the values: half a unit is nothing at a million, while
    // 1e-4 already counts at 1.
    EXPECT_TRUE(Approximately(1000000.f, 1000000.5f));
    EXPECT_FALSE(Approximately(1.f, 1.0001f));
}

TEST(MathConventions, AnglesAndScalarHelpers) {
    EXPECT_NEAR(DeltaAngle(350.f, 10.f), 20.f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(10.f, 350.f), -20.f, 1e-4f);
    // The result is 350 plus half of the 20 degree difference. It is not wrapped, so callers can
    // get 360 and not 0.
    EXPECT_NEAR(LerpAngle(350.f, 10.f, 0.5f), 360.f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Forward, Right, Up), 90.f, 1e-3f);
    EXPECT_NEAR(SignedAngle(Forward, Left, Up), -90.f, 1e-3f);
    EXPECT_FLOAT_EQ(InverseLerp(2.f, 4.f, 3.f), 0.5f);
    // An empty range gives 0 where the plain formula would divide by zero.
    EXPECT_FLOAT_EQ(InverseLerp(2.f, 2.f, 3.f), 0.f);
    EXPECT_FLOAT_EQ(MoveTowards(0.f, 1.f, 0.25f), 0.25f);
    EXPECT_TRUE(Near(ClampMagnitude({3, 4, 0}, 1.f), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(Near(ProjectOnPlane({1, 1, 0}, Up), {1, 0, 0}));
    EXPECT_EQ(SafeNormalize(Vec3(1e-7f)), Vec3(0.f));
}

}  // namespace
}  // namespace engine
