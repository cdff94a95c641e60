// A whole shop visit on the real first planet: stand in the upgrade area until
// the panel opens, buy through its button, close it, and walk on.
#include <gtest/gtest.h>

#include "base/economy/UIUpgradePanelTriggerController.h"
#include "base/player/JoystickMovement.h"
#include "levels/BaseLevelScene.h"
#include "levels/prefabs/PlayerBasePrefab.h"
#include "PanelTest.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "ui/PlayerUpgradePanelManager.h"

namespace {

// Adds no prices of its own, so the amounts below follow the shipped configuration and change with
// it.
class ShopVisit : public PanelTest {};

TEST_F(ShopVisit, AreaOpensThePanelThePurchaseLandsAndClosingFreesTheWalk) {
    BaseLevelScene::Register(runtime().Scenes());
    ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
    StepFrames(2);
    engine::GameObject* player = runtime().Scenes().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* move = player->GetComponent<JoystickMovement>();
    engine::Transform* spot =
        runtime().Scenes().FindByName("Planet")->transform()->Find("Spots/Spot_UpgradePanelArea");
    ASSERT_TRUE(move && spot);
    auto* area = spot->gameObject()->GetComponentInChildren<UIUpgradePanelTriggerController>(true);
    ASSERT_NE(area, nullptr);
    SetMoney(500.f);

    // Walk onto the area with the stick, then let go and stand still.
    StepSeconds(0.5);
    auto& input = *engine::InputSystem::Current();
    input.PushGamepadConnected(true);
    const engine::Vec3 target = area->transform()->position();
    // Steers for at most 720 steps, 12 seconds at 60 steps a second. Running out does not fail
    // here; the check that the panel is open catches it.
    for (int i = 0; i < 60 * 12; ++i) {
        const engine::Vec3 p = player->transform()->position();
        // The planet is centred on the origin, so the player's normalised position is also the
        // local up direction.
        const engine::Vec3 pu = glm::normalize(p);
        engine::Vec3 d = target - p;
        // Removing the part along up measures the distance over the ground. A difference in height
        // between the player and the area would otherwise keep it from falling below 0.25.
        d -= pu * glm::dot(d, pu);
        if (glm::length(d) < 0.25f) break;
        // Turns the world offset into the player's own axes, where x drives the stick sideways and
        // z forward. It is worked out again every step because the player moves and turns.
        const engine::Vec3 local = glm::inverse(player->transform()->rotation()) * (target - p);
        engine::Vec2 dir(local.x, local.z);
        // Normalising a vector of zero length would give NaN, so a tiny one is passed on as it is.
        if (glm::dot(dir, dir) > 1e-8f) dir = glm::normalize(dir);
        input.PushGamepadAxis(engine::GamepadAxis::LeftX, dir.x);
        input.PushGamepadAxis(engine::GamepadAxis::LeftY, dir.y);
        runtime().Step(dt);
    }
    input.PushGamepadAxis(engine::GamepadAxis::LeftX, 0.f);
    input.PushGamepadAxis(engine::GamepadAxis::LeftY, 0.f);
    // The area needs its full fill time with the player inside; the extra half second leaves room
    // for the panel to open.
    StepSeconds(area->fillDuration + 0.5);
    auto* panel = PlayerUpgradePanelManager::Instance();
    ASSERT_TRUE(panel->isPanelOpen);
    EXPECT_TRUE(move->stopMovement) << "the player stands still while shopping";
    EXPECT_TRUE(panel->UICamera->activeSelf());

    // The first SPEED level costs 150, so 500 becomes 350.
    Tap(panel->FindReference(PlayerIncrementalType::SPEED)->IncrementalButton.Get());
    EXPECT_EQ(data().FindIncremental(PlayerIncrementalType::SPEED)->PlayerIncrementalLevel, 1);
    EXPECT_FLOAT_EQ(Money(), 350.f);
    EXPECT_FLOAT_EQ(data().FindIncremental(PlayerIncrementalType::SPEED)->Value, 6.5f);

    engine::Transform* close = panel->playerUpgradePanelTransform->transform()->Find("Header/Close");
    ASSERT_NE(close, nullptr);
    // Closes through the header button, so the release of the player below is tested along the
    // same path a player uses.
    Tap(close->gameObject()->GetComponent<engine::Button>());
    StepSeconds(0.4);
    EXPECT_FALSE(panel->isPanelOpen);
    EXPECT_FALSE(panel->playerUpgradePanelTransform->activeSelf());
    EXPECT_FALSE(panel->UICamera->activeSelf());
    EXPECT_FALSE(move->stopMovement);
}

}  // namespace
