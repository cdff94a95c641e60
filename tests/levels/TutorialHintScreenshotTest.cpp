#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/GameStartup.h"
#include "core/EventManager.h"
#include "ui/TutorialManager.h"
#include "levels/BaseLevelScene.h"
#include "levels/prefabs/PlayerBasePrefab.h"
#include "platform/physics/Rigidbody.h"
#include "core/GlobalData.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

// A first start: the jump hint on its panel and its arrow over the jump pad,
// seen from a few steps before the pad. Kept under build/screenshots/.
class TutorialHintShots : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vantro::GlobalData::Unload();
        ASSERT_TRUE(gl.Open(runtime()));
        om::GameStartup::RegisterScenes(runtime());
    }
    void TearDown() override {
        gl.Close();
        EngineTest::TearDown();
        vantro::GlobalData::Unload();
    }
    test::OffscreenGl gl;
};

TEST_F(TutorialHintShots, JumpHintAndItsArrowShowOnAFirstStart) {
    ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
    StepFrames(2);
    GameObject* player = runtime().Scenes().FindWithTag("Player");
    GameObject* planet = runtime().Scenes().FindWithTag("Planet");
    ASSERT_TRUE(player && planet);
    Transform* pad = planet->transform()->Find("Spots/Spot_JumpPad");
    ASSERT_NE(pad, nullptr);
    // Stand a few steps before the pad, facing it.
    const Vec3 padUp = glm::normalize(pad->position());
    const Vec3 towardTop = glm::normalize(Vec3(0.f, 1.f, 0.f) - padUp * padUp.y);
    const Vec3 standDir = glm::normalize(padUp + towardTop * 0.3f);
    const float stand = BaseLevelScene::kPlanetRadius + PlayerBasePrefab::kStandHeight;
    const Quat upright = math::FromToRotation(math::Up, standDir);
    const Vec3 forward = upright * math::Forward;
    const Vec3 toPad = glm::normalize(padUp - standDir);
    const float yaw = std::atan2(glm::dot(glm::cross(forward, toPad), standDir), glm::dot(forward, toPad));
    player->transform()->SetPosition(standDir * stand);
    player->transform()->SetRotation(glm::angleAxis(yaw, standDir) * upright);
    if (auto* rb = player->GetComponent<Rigidbody>()) rb->MovePosition(standDir * stand);
    StepSeconds(2.0);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("tutorial_jump_hint.png"));
    // The hint panel's dark pill below the money counter.
    const auto panel = gl.At(gl.width / 2 - 150, 160);
    EXPECT_LT(panel.r + panel.g + panel.b, 150) << panel.r << "," << panel.g << "," << panel.b;
    // The arrow: bright yellow over the pad, on screen.
    const Vec3 arrow = Camera::main()->WorldToScreenPoint(pad->position() + padUp * 1.4f);
    ASSERT_GT(arrow.z, 0.f);
    int yellow = 0;
    for (int y = -40; y <= 40; y += 2)
        for (int x = -40; x <= 40; x += 2) {
            const auto c = gl.At(static_cast<int>(arrow.x) + x, gl.height - static_cast<int>(arrow.y) + y);
            if (c.r > 200 && c.g > 150 && c.b < 120) ++yellow;
        }
    EXPECT_GT(yellow, 20) << "no arrow over the jump pad";

    // The tap that starts the level opens the walking gesture over the joystick area.
    EventManager::openTutorial.Raise();
    StepSeconds(0.5);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("tutorial_gesture.png"));
    TutorialManager* gestures = GameObject::FindObjectOfType<TutorialManager>();
    ASSERT_NE(gestures, nullptr);
    TutorialPanel* walk = gestures->GetTutorialPanel(TutorialType::Joystick);
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->gameObject()->activeSelf());
}

}  // namespace
