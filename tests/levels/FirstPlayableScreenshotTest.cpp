/*
 * Renders the splash and the first planet offscreen and judges them by colour variety, a few
 * sample pixels and the player's projected position. Shoot reads a frame, saves it and records its
 * size, which the later pixel positions and colour counts depend on. It therefore has to run
 * before either of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "levels/BaseLevelScene.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

// The splash and the first planet rendered offscreen at the portrait size,
// kept under build/screenshots/ and checked at a few telling pixels.
class FirstPlayableShots : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(gl.Open(runtime()));
        om::GameStartup::RegisterScenes(runtime());
    }
    void TearDown() override {
        gl.Close();
        EngineTest::TearDown();
    }
    // When the first read fails, w and h stay 0, and the size assertion after the shot stops the
    // test before any pixel is sampled.
    void Shoot(const char* name) {
        ASSERT_TRUE(gl.Read());
        EXPECT_TRUE(gl.Save(name));
        w = gl.width;
        h = gl.height;
    }
    test::OffscreenGl::Rgb At(int x, int y) const { return gl.At(x, y); }
    // Samples a 16 pixel grid, which is 34 by 60 points at 540 by 960, so small details can fall
    // between samples.
    int DistinctColours() const {
        std::vector<std::uint32_t> seen;
        for (int y = 0; y < h; y += 16)
            for (int x = 0; x < w; x += 16) {
                auto c = At(x, y);
                // Each channel keeps its top four bits, so near shades count as one colour: (255,
                // 128, 0) becomes 15, 8, 0 and packs to 0xF80.
                std::uint32_t key =
                    static_cast<std::uint32_t>((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return static_cast<int>(seen.size());
    }

    test::OffscreenGl gl;
    int w = 0, h = 0;
};

TEST_F(FirstPlayableShots, SplashScreen) {
    ASSERT_TRUE(runtime().Scenes().LoadScene("Splash"));
    StepFrames(20);
    Shoot("splash.png");
    ASSERT_EQ(w, 540);
    EXPECT_GT(DistinctColours(), 4) << "the splash is blank";
}

TEST_F(FirstPlayableShots, PlanetWithThePlayerWalking) {
    ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
    StepFrames(30);
    runtime().GetOrAddSystem<InputSystem>().PushKey(Key::W, true);
    StepSeconds(1.5);
    // W is still held here, so both keys are down for the last 0.4 seconds.
    runtime().GetOrAddSystem<InputSystem>().PushKey(Key::D, true);
    StepSeconds(0.4);
    Shoot("base_level_1_walking.png");
    ASSERT_EQ(h, 960);
    // Space above, the planet's grass below the player.
    auto sky = At(w / 2, 6);
    EXPECT_GT(sky.b, sky.g);
    auto ground = At(w / 2, h - 40);
    EXPECT_GT(ground.g, ground.b) << "no grass at the bottom of the screen";
    // The player stands near the middle of the screen.
    GameObject* player = runtime().Scenes().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    Vec3 s = Camera::main()->WorldToScreenPoint(player->transform()->position());
    // A point behind the camera could still project to plausible x and y values, so depth is
    // checked first.
    EXPECT_GT(s.z, 0.f);
    // At 540 by 960 the player may lie between 135 and 405 across, and between 192 and 672 in
    // screen height.
    EXPECT_NEAR(s.x, w * 0.5f, w * 0.25f);
    EXPECT_NEAR(s.y, h * 0.45f, h * 0.25f);
    EXPECT_GT(DistinctColours(), 20);
}

}  // namespace
