// Pause, settings and reduced motion, driven through the keys, the gamepad
// and the panels as a player would; the panels are also rendered offscreen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelTest.h"
#include "core/EventManager.h"
#include "levels/BaseLevelScene.h"
#include "platform/camera/CameraNoise.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Storage.h"
#include "platform/scene/Time.h"
#include "platform/audio/Mixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/OffscreenGl.h"
#include "survivor/CameraShakeController.h"
#include "survivor/PostProcessController.h"
#include "core/SaveManager.h"
#include "ui/ComfortSettings.h"
#include "ui/DebugOverlay.h"
#include "ui/GamePause.h"
#include "ui/GameSounds.h"
#include "ui/SettingsPanel.h"

namespace {

class ComfortTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ComfortSettings::Reset();
    }
    void TearDown() override {
        ComfortSettings::Reset();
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

TEST_F(ComfortTest, PauseStopsGameTimeAndInputAndResumeRestoresBoth) {
    LoadBase();
    engine::FloatingJoystick* stick = Joystick();
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->enabled());
    engine::Time::SetTimeScale(0.5f);  // whatever the level had set comes back
    struct Way {
        const char* name;
        std::function<void()> pause, resume;
    };
    const std::vector<Way> ways = {
        {"escape", [&] { PressKey(engine::Key::Escape); }, [&] { PressKey(engine::Key::Escape); }},
        {"gamepad start",
         [&] {
             engine::InputSystem::Current()->PushGamepadButton(engine::GamepadButton::Start, true);
             StepFrames(1);
             engine::InputSystem::Current()->PushGamepadButton(engine::GamepadButton::Start, false);
             StepFrames(1);
         },
         [&] {
             Tap(GamePause::Instance()
                     ->pausePanel.Get()
                     ->transform()
                     ->Find("PausePanel/Body/ResumeButton")
                     ->gameObject()
                     ->GetComponent<engine::Button>());
         }},
        {"focus lost",
         [&] {
             GamePause::OnFocusLost();
             StepFrames(1);
         },
         [&] { GamePause::Instance()->Resume(); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        w.pause();
        ASSERT_TRUE(GamePause::IsPaused());
        EXPECT_TRUE(GamePause::Instance()->pausePanel.Get()->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        EXPECT_FALSE(stick->enabled()) << "the stick (finger and keys) steers nothing while paused";
        const double t0 = engine::Time::time();
        engine::InputSystem::Current()->PushKey(engine::Key::W, true);
        StepSeconds(1.0);
        engine::InputSystem::Current()->PushKey(engine::Key::W, false);
        EXPECT_EQ(engine::Time::time(), t0);
        w.resume();
        EXPECT_FALSE(GamePause::IsPaused());
        EXPECT_FALSE(GamePause::Instance()->pausePanel.Get()->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 0.5f);
        EXPECT_TRUE(stick->enabled());
        StepFrames(2);
        EXPECT_GT(engine::Time::time(), t0);
    }
    engine::Time::SetTimeScale(1.f);
}

TEST_F(ComfortTest, GearOpensSettingsOverAPausedGameAndClosingResumes) {
    LoadBase();
    GamePause* pause = GamePause::Instance();
    Tap(pause->gearButton.Get()->GetComponent<engine::Button>());
    EXPECT_TRUE(GamePause::IsPaused());
    EXPECT_TRUE(pause->settingsPanel.Get()->activeSelf());
    EXPECT_FALSE(pause->pausePanel.Get()->activeSelf());
    PressKey(engine::Key::Escape);  // Escape backs out of the settings
    EXPECT_FALSE(GamePause::IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // From the pause panel, closing the settings returns to it.
    PressKey(engine::Key::Escape);
    pause->OpenSettings();
    pause->CloseSettings();
    EXPECT_TRUE(pause->pausePanel.Get()->activeSelf());
    EXPECT_TRUE(GamePause::IsPaused());
    pause->Resume();
}

TEST_F(ComfortTest, SettingsSwitchesChangeTheGame) {
    LoadBase();
    GamePause* pause = GamePause::Instance();
    pause->OpenSettingsFromHud();
    StepFrames(2);
    auto* panel = engine::GameObject::FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    data().sound = true;
    panel->soundToggle.Get()->SetIsOn(false);
    EXPECT_FALSE(data().sound);
    EXPECT_TRUE(GameSounds::mixer().muted());
    panel->largeTextToggle.Get()->SetIsOn(true);
    EXPECT_EQ(engine::Text::sizeScale, ComfortSettings::kLargeTextScale);
    panel->reducedMotionToggle.Get()->SetIsOn(true);
    EXPECT_TRUE(ComfortSettings::ReducedMotion());
    pause->Resume();
}

TEST_F(ComfortTest, SettingsFileSurvivesAReload) {
    ComfortSettings::Current().reducedMotion = true;
    ComfortSettings::Current().largeText = true;
    ComfortSettings::Changed();
    ComfortSettings::Reset();
    EXPECT_EQ(engine::Text::sizeScale, 1.f);
    EXPECT_TRUE(ComfortSettings::Current().reducedMotion);
    EXPECT_TRUE(ComfortSettings::Current().largeText);
    EXPECT_EQ(engine::Text::sizeScale, ComfortSettings::kLargeTextScale) << "applied on load";
}

TEST_F(ComfortTest, CorruptSettingsFileGivesDefaultsWithOneLineAndLeavesTheSave) {
    const std::string save = "{\"money\":1234}";
    ASSERT_TRUE(engine::Storage::WriteText(SaveFile(), save));
    for (const char* bad :
         {"not json at all", "[true, false]", "{\"reducedMotion\": 3}", "", "{\"largeText\":"}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(
            engine::Storage::WriteText(engine::Storage::PathInDataDir(ComfortSettings::kFileName), bad));
        ComfortSettings::Reset();
        CaptureWarnings();
        const ComfortSettings& s = ComfortSettings::Current();
        EXPECT_FALSE(s.reducedMotion);
        EXPECT_FALSE(s.largeText);
        EXPECT_EQ(warnings_.size(), 1u);
        EXPECT_EQ(ReadText(SaveFile()), save);
    }
    // A missing file is the first start, not an error.
    engine::Storage::Delete(engine::Storage::PathInDataDir(ComfortSettings::kFileName));
    ComfortSettings::Reset();
    CaptureWarnings();
    ComfortSettings::Current();
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(ComfortTest, ReducedMotionStopsTheShakeAndTheVignette) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        ComfortSettings::Current().reducedMotion = reduced;
        auto* go = engine::GameObject::Create("Camera");
        auto* noise = go->AddComponent<engine::CameraNoise>();
        noise->amplitudeGain = 0.f;
        go->AddComponent<CameraShakeController>()->noise.Reset(noise);
        auto* volume = go->AddComponent<engine::PostProcessVolume>();
        auto* post = go->AddComponent<PostProcessController>();
        post->ppVolume.Reset(volume);
        StepFrames(1);
        const float vignetteAtRest = volume->vignette.intensity;
        EventManager::shakeCamera.Raise(3.f, 0.4f);
        post->VignetteEffect();
        StepSeconds(0.1);
        EXPECT_EQ(noise->amplitudeGain > 0.f, !reduced);
        EXPECT_EQ(volume->vignette.intensity != vignetteAtRest, !reduced);
        engine::Destroy(go);
        StepFrames(1);
    }
}

class ComfortShots : public ComfortTest {
protected:
    void SetUp() override {
        ComfortTest::SetUp();
        ASSERT_TRUE(gl.Open(runtime()));
    }
    void TearDown() override {
        if (GamePause* p = GamePause::Instance()) p->Resume();
        gl.Close();
        ComfortTest::TearDown();
    }
    engine::test::OffscreenGl gl;
};

TEST_F(ComfortShots, PauseAndSettingsPanels) {
    LoadBase();
    StepSeconds(0.3);
    PressKey(engine::Key::Escape);
    StepSeconds(0.4);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("comfort_pause_panel.png"));
    // The card's header blue is in the middle top of the screen.
    const auto header = gl.At(gl.width / 2, gl.height / 2 - 300);
    EXPECT_GT(header.b, header.r);
    GamePause::Instance()->OpenSettings();
    StepSeconds(0.4);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("comfort_settings_panel.png"));
}

}  // namespace

namespace {

class DebugOverlayTest : public ComfortTest {
protected:
    void TearDown() override {
        DebugOverlay::visibleByDefault = false;
        ComfortTest::TearDown();
    }
};

TEST_F(DebugOverlayTest, F3ShowsTheBaseFiguresAndTheLastSave) {
    LoadBase();
    DebugOverlay* overlay = engine::GameObject::FindObjectOfType<DebugOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->shown());
    EXPECT_FALSE(overlay->root.Get()->activeSelf());
    PressKey(engine::Key::F3);
    ASSERT_TRUE(overlay->shown());
    // Earnings count, spending does not: 0 -> 100, a 40 purchase, +30.
    SetMoney(100.f);
    StepSeconds(1.1);
    SetMoney(60.f);
    StepSeconds(1.1);
    SetMoney(90.f);
    SaveManager::SaveData(data());
    StepSeconds(1.1);
    EXPECT_NE(overlay->text().find("frame "), std::string::npos);
    EXPECT_NE(overlay->text().find("income "), std::string::npos) << overlay->text();
    EXPECT_NE(overlay->text().find("/min (earned 130 this level)"), std::string::npos) << overlay->text();
    EXPECT_NE(overlay->text().find("store: money"), std::string::npos);
    EXPECT_NE(overlay->text().find(" ok"), std::string::npos) << overlay->text();
    PressKey(engine::Key::F3);
    EXPECT_FALSE(overlay->root.Get()->activeSelf());
}

}  // namespace
