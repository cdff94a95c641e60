/*
 * Plays one linear float tween from zero to one, checking its middle, its exact end and that
 * nothing stays active.
 */
#include "TweenTestFixture.h"

namespace engine::test {
namespace {
TEST_F(TweenTest, Smoke) {
    float v = 0.f;
    Tweens::To(
        nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f)
        .SetEase(Ease::Linear);
    StepFrames(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    StepFrames(30);
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
}  // namespace
}  // namespace engine::test
