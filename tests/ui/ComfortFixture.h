/*
 * Tests built on this fixture load the base level, queue keys and step frames, so the game handles
 * them through its own input path. LoadBase comes before a test uses the pause menu, and it fails
 * the test if no pause instance exists after three frames.
 */
#pragma once
// The comfort tests' fixture: a clean settings file around each test, the base
// level, keys pressed as a player would, warnings caught.
#include <string>
#include <string_view>
#include <vector>

#include "PanelTest.h"
#include "levels/BaseLevelScene.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/FloatingJoystick.h"
#include "ui/ComfortSettings.h"
#include "ui/GamePause.h"

class ComfortTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ComfortSettings::Reset();
    }
    void TearDown() override {
        ComfortSettings::Reset();
        // The sink from CaptureWarnings holds this fixture's pointer, so it goes before the
        // fixture does.
        engine::Log::SetSink(nullptr);
        PanelTest::TearDown();
    }
    void LoadBase() {
        BaseLevelScene::Register(runtime().Scenes());
        ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
        StepFrames(3);
        ASSERT_NE(GamePause::Instance(), nullptr);
    }
    void PressKey(engine::Key k) {
        // Down and up land in separate frames, so pressing the same key again counts as a new
        // press.
        engine::InputSystem::Current()->PushKey(k, true);
        StepFrames(1);
        engine::InputSystem::Current()->PushKey(k, false);
        StepFrames(1);
    }
    static engine::FloatingJoystick* Joystick() {
        return engine::GameObject::FindObjectOfType<engine::FloatingJoystick>();
    }
    std::vector<std::string> CaptureWarnings() {
        warnings_.clear();
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (level >= engine::LogLevel::Warning) warnings_.emplace_back(text);
        });
        return {};
    }
    std::vector<std::string> warnings_;
};
