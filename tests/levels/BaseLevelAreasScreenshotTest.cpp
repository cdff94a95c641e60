/*
 * Plays the base level up to chosen moments and saves what is drawn there as pictures. A test
 * prepares the record, loads the scene, steers the player with the stick and then takes a shot
 * through the offscreen GL target. Two tests also count pixels near an expected colour, so that an
 * area which works but is not drawn still fails. The picture has to be read back before pixels are
 * counted, which Shoot does.
 */
#include <gtest/gtest.h>

#include "app/GameStartup.h"
#include "base/economy/MineAreaManager.h"
#include "base/economy/MiningCollectTriggerController.h"
#include "base/economy/TriggerSellAreaController.h"
#include "base/economy/WorkerSaveController.h"
#include "core/ChronometerSettingsData.h"
#include "core/DataAssets.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GameSettings.h"
#include "core/GlobalData.h"
#include "core/MoneySettings.h"
#include "core/TransitionSettings.h"
#include "levels/BaseLevelScene.h"
#include "levels/prefabs/PlayerBasePrefab.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/BaseLevelTest.h"
#include "support/OffscreenGl.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

// The collect, sell and cage areas rendered offscreen, kept under build/screenshots/.
class BaseAreaShots : public BaseLevelTest {
protected:
    void SetUp() override {
        BaseLevelTest::SetUp();
        // The target is opened on the running runtime, so the base fixture goes first here and
        // last in TearDown.
        ASSERT_TRUE(gl.Open(runtime()));
    }
    void TearDown() override {
        gl.Close();
        BaseLevelTest::TearDown();
    }
    void Load() {
        BaseLevelTest::Load();
        // A tap gets past the start panel, as a player would.
        auto& in = runtime().GetOrAddSystem<engine::InputSystem>();
        in.PushMouseButton(engine::MouseButton::Left, true, Vec2(270.f, 700.f));
        StepFrames(1);
        in.PushMouseButton(engine::MouseButton::Left, false, Vec2(270.f, 700.f));
        StepSeconds(0.5);
    }
    // A point on the ground `distance` from `at`, toward the top of the planet.
    static Vec3 Near(const Vec3& at, float distance) {
        // Only the part of the up axis that lies along the ground is kept as the direction. At the
        // top or bottom of the planet nothing is left of it and normalising would divide by zero,
        // so Forward is used. The step leaves the sphere along a tangent, hence the final scaling
        // back to the radius.
        const Vec3 up = glm::normalize(at);
        Vec3 toTop = engine::math::Up - up * glm::dot(engine::math::Up, up);
        toTop = glm::dot(toTop, toTop) > 1e-6f ? glm::normalize(toTop) : engine::math::Forward;
        return glm::normalize(at + toTop * distance) * BaseLevelScene::kPlanetRadius;
    }
    void WalkToward(const Vec3& target, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            // The target is turned into the player's own axes, because the stick works relative to
            // the way the player faces; height is dropped. Stopping below 0.2 also avoids
            // normalising a zero vector. Running out of time is not reported.
            const Vec3 local =
                glm::inverse(player->transform()->rotation()) * (target - player->transform()->position());
            Vec2 dir(local.x, local.z);
            if (glm::length(dir) < 0.2f) break;
            Stick(glm::normalize(dir));
            runtime().Step(dt);
        }
        Stick(Vec2(0.f));
    }
    // Pixels of the shot close to a colour.
    int CountNear(int r, int g, int b, int tolerance) const {
        int n = 0;
        // Looks at every second pixel both ways, a quarter of the picture, so a limit of 300
        // stands for about 1200 real pixels.
        for (int y = 0; y < gl.height; y += 2)
            for (int x = 0; x < gl.width; x += 2) {
                auto c = gl.At(x, y);
                if (std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance &&
                    std::abs(c.b - b) < tolerance)
                    ++n;
            }
        return n;
    }
    void Shoot(const char* name) {
        ASSERT_TRUE(gl.Read());
        EXPECT_TRUE(gl.Save(name));
    }

    engine::test::OffscreenGl gl;
};

TEST_F(BaseAreaShots, TallStackAtTheCollectArea) {
    data().GameDataWorkersSettings[0].NumberOfWorkersRescued = 0;
    Load();
    auto* collect =
        Spot("CollectArea")->gameObject()->GetComponentInChildren<MiningCollectTriggerController>();
    ASSERT_NE(collect, nullptr);
    // The store is written directly, so the two events are raised by hand to bring the count texts
    // and the stack up to date.
    MineAreaManager::Instance()->ActiveHolder()->TotalMiningPiece = 150.0;
    EventManager::OnSetPieceCountUIs.Raise();
    EventManager::OnSetPiecesOnTheCollectArea.Raise();
    // Stops 3.6 short of the area, so the stack is still whole for the picture: the count below
    // expects all 150 pieces.
    WalkToward(Near(collect->transform()->position(), 3.6f), 8.0);
    StepSeconds(1.5);
    Shoot("base_collect_stack.png");
    EXPECT_EQ(collect->instantiatedObjects.size(), 150u);
    EXPECT_GT(CountNear(115, 240, 255, 70), 300) << "the stack of pieces does not show";
}

TEST_F(BaseAreaShots, CarryingPiecesIntoTheSellAreaFillsItsGauge) {
    data().MeteorParts = 40;
    Load();
    auto* sell = Spot("SellArea")->gameObject()->GetComponentInChildren<TriggerSellAreaController>();
    ASSERT_NE(sell, nullptr);
    WalkToward(sell->transform()->position(), 8.0);
    while (sell->currentFillAmount < 0.65f) runtime().Step(dt);
    Shoot("base_sell_gauge.png");
    EXPECT_EQ(data().MeteorParts, 40) << "not sold before the gauge is full";
    EXPECT_GT(CountNear(255, 204, 56, 60), 150) << "the gold gauge does not show";
}

TEST_F(BaseAreaShots, ACageBeingOpened) {
    Load();
    std::vector<WorkerSaveController*> cages;
    GameObject::FindObjectsOfType(cages);
    ASSERT_FALSE(cages.empty());
    WorkerSaveController* cage = cages.front();
    WalkToward(Near(cage->transform()->position(), 1.2f), 14.0);
    // Ends after 240 steps, about 4 seconds, so a cage that never opens fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 240 && !cage->isSaved; ++i) runtime().Step(dt);
    ASSERT_TRUE(cage->isSaved);
    StepSeconds(1.6);  // turned around, the rope on its way down
    Shoot("base_cage_opening.png");
}

}  // namespace
