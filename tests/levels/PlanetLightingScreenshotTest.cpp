#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

// The first planet shot at eight evenly spaced points of a straight lap (the
// start, the point opposite it and six between), kept under build/screenshots/.
class PlanetLightingShots : public test::EngineTest {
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
    // Mean luminance of the ground in a band around the player, the player itself left out.
    float GroundBrightness(const Vec3& screen) const {
        const int cx = static_cast<int>(screen.x), cy = gl.height - static_cast<int>(screen.y);
        double sum = 0.0;
        int n = 0;
        for (int y = cy - gl.height / 7; y <= cy + gl.height / 7; y += 2)
            for (int x = cx - gl.width * 3 / 10; x <= cx + gl.width * 3 / 10; x += 2) {
                if (x < 0 || y < 0 || x >= gl.width || y >= gl.height) continue;
                if (std::abs(x - cx) < 45 && y > cy - 110 && y < cy + 30) continue;  // the player
                const auto c = gl.At(x, y);
                sum += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.f;
    }

    test::OffscreenGl gl;
};

TEST_F(PlanetLightingShots, GroundAroundThePlayerIsLitAllAroundThePlanet) {
    ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
    StepSeconds(1.0);
    GameObject* player = runtime().Scenes().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const float lapSeconds = 2.f * 3.14159265f * glm::length(player->transform()->position()) / 5.5f;
    auto& input = runtime().GetOrAddSystem<InputSystem>();
    input.PushKey(Key::W, true);
    StepSeconds(1.0);  // up to speed; the first point is one second along the lap

    std::vector<float> brightness;
    for (int i = 0; i < 8; ++i) {
        if (i > 0) StepSeconds(lapSeconds / 8.f);
        ASSERT_TRUE(gl.Read());
        EXPECT_TRUE(gl.Save("planet_light_" + std::to_string(i) + ".png"));
        const Vec3 s = Camera::main()->WorldToScreenPoint(player->transform()->position());
        ASSERT_GT(s.z, 0.f);
        brightness.push_back(GroundBrightness(s));
    }
    const float brightest = *std::max_element(brightness.begin(), brightness.end());
    ASSERT_GT(brightest, 60.f) << "the ground is dark everywhere";
    for (int i = 0; i < 8; ++i)
        EXPECT_GE(brightness[i], 0.75f * brightest)
            << "point " << i << " (" << i * 45 << " degrees along the lap)";
}

}  // namespace
