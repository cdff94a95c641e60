/*
 * Checks how haptic patterns become strengths for two motors and a length, and that without a pad
 * nothing counts as playing.
 */
#include "platform/sdl_gl/GamepadRumble.h"

#include <gtest/gtest.h>

#include "platform/sdl_gl/SdlInput.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

TEST(GamepadRumbleTest, PatternsMapToMotorStrengthsAndLengths) {
    struct Case {
        HapticPattern p;
        float low, high;
        int ms;
    };
    // The low motor fits strength * (strength - 0.35) / 0.65, floored at zero: 0.675 gives 0.675 *
    // 0.5 = 0.3375. A length of 0.0004 s still becomes 1 ms, not 0.
    const Case cases[] = {
        {{0.05f, 0.2f}, 0.f, 0.2f, 50},
        {{0.1f, 1.f}, 1.f, 1.f, 100},
        {{0.25f, 0.675f}, 0.3375f, 0.675f, 250},
        {{0.0004f, 0.5f}, 0.115385f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        const GamepadRumble::Motors m = GamepadRumble::ForPattern(c.p);
        EXPECT_NEAR(m.low, c.low, 1e-4f);
        EXPECT_NEAR(m.high, c.high, 1e-4f);
        EXPECT_EQ(m.milliseconds, c.ms);
    }
}

class GamepadRumbleRuntimeTest : public test::EngineTest {};

TEST_F(GamepadRumbleRuntimeTest, WithoutAPadNothingPlays) {
    SdlInput sdl(*InputSystem::Current(), false);
    GamepadRumble rumble(sdl);
    HapticsBackend::Install(&rumble);
    HapticsBackend::Current().Play({0.2f, 0.8f});
    EXPECT_FALSE(HapticsBackend::Current().IsPlaying());
    HapticsBackend::Current().Stop();
    // The installed backend is a local, so it is taken out before it is destroyed.
    HapticsBackend::Install(nullptr);
}

}  // namespace
}  // namespace engine
