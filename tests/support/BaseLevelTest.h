#pragma once
// The real first base scene with the shipped configuration loaded anew per
// test, and a player moved about with the gamepad stick of the floating joystick.
#include <string>

#include "app/GameStartup.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/ConfiguredTest.h"

class BaseLevelTest : public engine::test::ConfiguredTest {
protected:
    void SetUp() override {
        ConfiguredTest::SetUp();
        om::GameStartup::RegisterScenes(runtime());
    }

    // Loads "BaseLevel_1", runs its start-up frames and lets the player settle onto the ground.
    void Load(double settleSeconds = 0.5) {
        ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
        StepFrames(2);
        player = runtime().Scenes().FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        StepSeconds(settleSeconds);
    }
    engine::Transform* Spot(const std::string& name) {
        engine::GameObject* planet = runtime().Scenes().FindByName("Planet");
        return planet ? planet->transform()->Find("Spots/Spot_" + name) : nullptr;
    }
    void Stick(engine::Vec2 v) {
        auto& in = runtime().GetOrAddSystem<engine::InputSystem>();
        in.PushGamepadConnected(true);
        in.PushGamepadAxis(engine::GamepadAxis::LeftX, v.x);
        in.PushGamepadAxis(engine::GamepadAxis::LeftY, v.y);
    }

    engine::GameObject* player = nullptr;
};
