// Pause, settings and reduced motion, driven through the keys, the gamepad
// and the panels as a player would (their pictures: ComfortShotTest.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ComfortFixture.h"
#include "PanelTest.h"
#include "core/EventManager.h"
#include "levels/BaseLevelScene.h"
#include "levels/SurvivorLevelScene.h"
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
#include "survivor/CameraShakeController.h"
#include "survivor/PostProcessController.h"
#include "core/SaveManager.h"
#include "ui/ComfortSettings.h"
#include "ui/DebugOverlay.h"
#include "ui/GamePause.h"
#include "ui/GameSounds.h"
#include "ui/SettingsPanel.h"
#include "survivor/BossPanelController.h"
#include "survivor/GasPanelController.h"
#include "ui/FailPanel.h"
#include "ui/FeedbacksPanelManager.h"
#include "ui/PlanetInfoPanelManager.h"
#include "ui/PlayerUpgradePanelManager.h"
#include "ui/PlayerWeaponPanelManager.h"
#include "ui/TutorialInfoManager.h"
#include "ui/UIActiveEffectController.h"
#include "ui/WinPanel.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace {

// Runs the same checks for three ways into and out of the pause. The time scale starts at 0.5, so
// a resume that just wrote 1 would fail.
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
             // The button is looked up by its path below the panel, so renaming a node on that
             // path breaks this way of resuming.
             Tap(GamePause::Instance()
                     ->pausePanel.Get()
                     ->transform()
                     ->Find("PausePanel/Body/ResumeButton")
                     ->gameObject()
                     ->GetComponent<engine::Button>());
         }},
        {"focus lost",
         [&] {
             // Calls the focus handler directly; the game stays paused until Resume is called.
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
        // Read once the pause has taken hold. A second of frames with W held must leave the clock
        // at exactly this value.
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
        // The restored scale alone doesn't prove that time runs, so two frames must also move the
        // clock past the paused value.
        StepFrames(2);
        EXPECT_GT(engine::Time::time(), t0);
    }
    // The scale is set through a static call, so the test puts it back to 1 itself.
    engine::Time::SetTimeScale(1.f);
}

// Where closing the settings leads depends on how they were opened: from the gear it goes straight
// back to the game, from the pause panel it goes back to that panel with the game still paused.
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

// Flips the switches on the live panel and checks what each one reaches: the save data and the
// mixer for sound, the shared text scale for large text, the comfort settings for reduced motion.
TEST_F(ComfortTest, SettingsSwitchesChangeTheGame) {
    LoadBase();
    GamePause* pause = GamePause::Instance();
    pause->OpenSettingsFromHud();
    StepFrames(2);
    auto* panel = engine::GameObject::FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    // True first, so the false checked below can only come from the toggle.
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

// Reset drops the values in memory but leaves the file, so the next Current() has to read both
// switches back from storage.
TEST_F(ComfortTest, SettingsFileSurvivesAReload) {
    ComfortSettings::Current().reducedMotion = true;
    ComfortSettings::Current().largeText = true;
    ComfortSettings::Changed();
    ComfortSettings::Reset();
    // Must be checked before Current() is called, because that call loads the file and applies the
    // large scale again.
    EXPECT_EQ(engine::Text::sizeScale, 1.f);
    EXPECT_TRUE(ComfortSettings::Current().reducedMotion);
    EXPECT_TRUE(ComfortSettings::Current().largeText);
    EXPECT_EQ(engine::Text::sizeScale, ComfortSettings::kLargeTextScale) << "applied on load";
}

// The bad files are plain text, a list in place of an object, a number where a switch belongs, an
// empty file and an object cut off halfway. Each must give both defaults and exactly one warning,
// and the player's save must keep its text.
TEST_F(ComfortTest, CorruptSettingsFileGivesDefaultsWithOneLineAndLeavesTheSave) {
    const std::string save = "{\"money\":1234}";
    ASSERT_TRUE(engine::Storage::WriteText(SaveFile(), save));
    for (const char* bad :
         {"not json at all", "[true, false]", "{\"reducedMotion\": 3}", "", "{\"largeText\":"}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(
            engine::Storage::WriteText(engine::Storage::PathInDataDir(ComfortSettings::kFileName), bad));
        // The order matters: Reset drops what an earlier round loaded, the capture starts with an
        // empty list, and only then does Current() read the bad file and warn.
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
    // Without this Reset, Current() could answer from the values of the last bad file and never
    // notice that the file is gone.
    ComfortSettings::Reset();
    CaptureWarnings();
    ComfortSettings::Current();
    EXPECT_TRUE(warnings_.empty());
}

// Builds the same camera twice, first with full motion and then reduced. Comparing with !reduced
// lets one pair of checks demand the effect in the first round and forbid it in the second.
TEST_F(ComfortTest, ReducedMotionStopsTheShakeAndTheVignette) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        ComfortSettings::Current().reducedMotion = reduced;
        auto* go = engine::GameObject::Create("Camera");
        auto* noise = go->AddComponent<engine::CameraNoise>();
        // Starts at zero, so a gain above zero later can only come from the shake.
        noise->amplitudeGain = 0.f;
        go->AddComponent<CameraShakeController>()->noise.Reset(noise);
        auto* volume = go->AddComponent<engine::PostProcessVolume>();
        auto* post = go->AddComponent<PostProcessController>();
        post->ppVolume.Reset(volume);
        StepFrames(1);
        // The resting value is read rather than assumed, so the check still holds if the
        // vignette's default changes.
        const float vignetteAtRest = volume->vignette.intensity;
        EventManager::shakeCamera.Raise(3.f, 0.4f);
        post->VignetteEffect();
        // Looks 0.1 s in, while both effects are still under way with full motion. A much longer
        // wait could find them back at rest and fail the first round.
        StepSeconds(0.1);
        EXPECT_EQ(noise->amplitudeGain > 0.f, !reduced);
        EXPECT_EQ(volume->vignette.intensity != vignetteAtRest, !reduced);
        // The first camera is destroyed and a frame stepped before the second round raises the
        // same event, so each round measures its own camera.
        engine::Destroy(go);
        StepFrames(1);
    }
}

// --------------------------------------------------------------- every panel asks the same place

// A panel asked to open (or close) and what moves when it does.
struct PanelMotion {
    const char* name;
    const char* scene;
    // Sets the panel moving and returns the transform to watch, or null when there is nothing to
    // watch. It runs after the scene has loaded and settled.
    std::function<engine::Transform*()> start;
    bool fades = false;  // a fading label: its alpha is the motion
};

// GoogleTest finds this overload by argument type and prints the row's name. Without it a failure
// would show the struct as raw bytes.
void PrintTo(const PanelMotion& m, std::ostream* os) {
    *os << m.name;
}

// A missing object is recorded as a failure and null is returned. It uses EXPECT because
// GoogleTest's ASSERT macros work only in functions that return void.
template <typename T>
T* Find() {
    T* t = engine::GameObject::FindObjectOfType<T>();
    EXPECT_NE(t, nullptr);
    return t;
}

// One row for each panel. The returned transform is the part that moves, which for several rows is
// a wrapper or a bar inside the panel and not the manager's own object. A new panel needs just a
// new row, as the suite below is built from this table.
const PanelMotion kPanelMotions[] = {
    {"UpgradePanel", "BaseLevel_1",
     [] {
         auto* p = Find<PlayerUpgradePanelManager>();
         p->OpenPlayerUpgradePanel();
         return p->playerUpgradePanelTransform.Get()->transform();
     }},
    {"WeaponPanel", "BaseLevel_1",
     [] {
         auto* p = Find<PlayerWeaponPanelManager>();
         p->OpenPlayerWeaponUpgradePanel();
         return p->playerWeaponUpgradePanel.Get()->transform();
     }},
    {"WinPanel", "BaseLevel_1",
     [] {
         auto* p = Find<WinPanel>();
         p->Open();
         return p->panelWrapper.Get()->transform();
     }},
    {"FailPanel", "BaseLevel_1",
     [] {
         auto* p = Find<FailPanel>();
         p->Open();
         return p->panelWrapper.Get()->transform();
     }},
    {"PausePanel", "BaseLevel_1",
     [] {
         // Game time stops here, yet the panel still has to arrive, so its tween can't depend on
         // the scaled clock.
         GamePause::Instance()->Pause();
         return GamePause::Instance()->pausePanel.Get()->transform();
     }},
    {"TutorialHint", "BaseLevel_1",
     [] {
         auto* t = Find<TutorialInfoManager>();
         t->BackgroundEffect();
         return t->tutorialInfoPanelBGObject.Get();
     }},
    {"PlanetInfo", "BaseLevel_1",
     [] {
         auto* p = Find<PlanetInfoPanelManager>();
         // The label fades in, so this row sets the fades flag; without it a change of alpha alone
         // would go unseen.
         p->SetTextActive(true);
         return p->targetText.Get()->transform();
     },
     true},
    {"HudHides", "BaseLevel_1",
     [] {
         std::vector<UIActiveEffectController*> all;
         engine::GameObject::FindObjectsOfType(all);
         // The player's panel is skipped because switching the effect on doesn't change its scale,
         // so there would be no motion to time.
         for (UIActiveEffectController* c : all)
             if (!c->isPlayerPanel) {
                 // Hidden, then shown again as a run's end or a panel brings it back.
                 c->transform()->SetLocalScale(engine::Vec3(0.f));
                 c->SetActiveType(true);
                 return c->transform();
             }
         // The null returned after this failure makes SecondsOfMotion give -1 instead of reading a
         // missing transform.
         ADD_FAILURE() << "no HUD panel with the effect";
         return static_cast<engine::Transform*>(nullptr);
     }},
    {"BossBar", "SurvivorLevel_1",
     [] {
         auto* b = Find<BossPanelController>();
         b->ActiveBossBar(BossType::Boss_Fire);
         return b->healthBar.Get()->transform();
     }},
    {"FuelPanelOnBoss", "SurvivorLevel_1",
     [] {
         auto* g = Find<GasPanelController>();
         g->BossSequence();
         return g->_gasPanel.Get();
     }},
    {"OutOfFuelBanner", "SurvivorLevel_1",
     [] {
         auto* f = Find<FeedbacksPanelManager>();
         f->PlayOutOfFuelFeedback();
         return f->outOfFuelObject.Get()->transform();
     }},
    {"YouDiedBanner", "SurvivorLevel_1",
     [] {
         auto* f = Find<FeedbacksPanelManager>();
         f->YouDiedFeedback();
         return f->youDiedObject.Get()->transform();
     }},
};

// Times a single row of the table. Each test calls SecondsOfMotion twice, and each call loads the
// scene afresh so that the second run doesn't start with the panel already open.
class PanelMotionTest : public ComfortTest, public ::testing::WithParamInterface<PanelMotion> {
protected:
    // Seconds until the moving thing last changed (it then holds still for 1.5 s,
    // longer than any panel's delay before it starts).
    double SecondsOfMotion(bool reduced) {
        // Set before the level loads, so code that reads the setting at load and code that reads
        // it on opening see the same value.
        ComfortSettings::Current().reducedMotion = reduced;
        BaseLevelScene::Register(runtime().Scenes());
        SurvivorLevelScene::Register(runtime().Scenes());
        EXPECT_TRUE(runtime().Scenes().LoadScene(GetParam().scene));
        // Lets the level's own opening motion finish, so that it isn't counted as the panel's.
        StepSeconds(3.0);
        engine::Transform* t = GetParam().start();
        if (!t) return -1.0;
        // The watched object may be destroyed while it is being timed, so each frame asks the
        // reference again instead of keeping the raw pointer.
        engine::Ref<engine::Transform> ref(t);
        auto pose = [&] {
            engine::Transform* x = ref.Get();
            // An empty pose differs in size from the last one, so the object's disappearance
            // counts as one final change and then as stillness.
            if (!x) return std::vector<float>{};
            const engine::Vec3 p = x->position(), s = x->localScale();
            std::vector<float> v{p.x, p.y, p.z, s.x, s.y, s.z};
            // Alpha is scaled by 100 to count beside positions in pixels: with the 0.001 threshold
            // below, an alpha step of 0.00001 is already movement.
            if (GetParam().fades)
                if (auto* g = x->gameObject()->GetComponent<engine::Graphic>())
                    v.push_back(g->alpha() * 100.f);
            return v;
        };
        std::vector<float> last = pose();
        double lastChange = 0.0, now = 0.0;
        constexpr double kFrame = 1.0 / 60.0;
        // Stops after 1.5 s of stillness or after 8 s in all. A panel that moves until 0.5 s is
        // watched to about 2.0 s and gives 0.5; one that never moves gives 0, and one that never
        // rests gives about 8.
        while (now < 8.0 && now - lastChange < 1.5) {
            StepFrames(1);
            now += kFrame;
            const std::vector<float> p = pose();
            bool moved = p.size() != last.size();
            // Compares with the previous frame and not with the start, so a slow drift of less
            // than 0.001 a frame counts as rest.
            for (size_t i = 0; !moved && i < p.size(); ++i) moved = std::abs(p[i] - last[i]) > 1e-3f;
            if (moved) lastChange = now;
            last = p;
        }
        // The pause row leaves the game paused. Resuming here lets the next measurement load its
        // level with time running.
        if (GamePause* pause = GamePause::Instance()) pause->Resume();
        return lastChange;
    }
};

// The limit is relative: a panel that takes 0.5 s with full motion may take at most 0.3 s with
// reduced motion. The lower bounds also catch a panel that never moved (0) and one that wasn't
// found (-1).
TEST_P(PanelMotionTest, ReducedMotionShortensItAndDropsThePunch) {
    const double full = SecondsOfMotion(false);
    const double reduced = SecondsOfMotion(true);
    EXPECT_GT(full, 0.1) << "the panel does move";
    EXPECT_GT(reduced, 0.0) << "it still arrives with a short tween, not a jump";
    EXPECT_LE(reduced, full * 0.6) << "full motion " << full << " s, reduced " << reduced << " s";
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EveryPanel, PanelMotionTest, ::testing::ValuesIn(kPanelMotions),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------- labels over the scene

// A label with no panel of its own behind it sits over a busy scene (sky,
// clouds, the planet, aliens): it needs an outline or a shadow to be read.
class LabelOutlineTest : public ComfortTest, public ::testing::WithParamInterface<const char*> {};

// Starts at the label's own object and climbs to the root. An enabled image of at least half alpha
// counts as a background, so a tint at 0.4 leaves the label over the scene.
bool OnAPanel(const engine::Transform* t) {
    for (; t; t = t->parent())
        if (auto* img = t->gameObject()->GetComponent<engine::Image>();
            img && img->enabled() && img->color.a >= 0.5f)
            return true;
    return false;
}

// Walks every text in the level, skips those on a panel and names each bare label by its path, so
// one run lists all that need work.
TEST_P(LabelOutlineTest, EveryLabelOverTheSceneHasAnOutlineOrAShadow) {
    BaseLevelScene::Register(runtime().Scenes());
    SurvivorLevelScene::Register(runtime().Scenes());
    ASSERT_TRUE(runtime().Scenes().LoadScene(GetParam()));
    StepSeconds(3.0);
    std::vector<engine::Text*> texts;
    engine::GameObject::FindObjectsOfType(texts, true);  // pooled hit numbers too
    ASSERT_FALSE(texts.empty());
    int overScene = 0;
    for (engine::Text* t : texts) {
        if (OnAPanel(t->transform())) continue;
        ++overScene;
        // Having the effect isn't enough, it must be visible: a wide outline at alpha 0.4 fails,
        // and so does a dark shadow with no offset.
        const bool outlined = t->outlineWidth > 0.f && t->outlineColor.a >= 0.5f;
        const bool shadowed = t->shadowOffset != engine::Vec2(0.f) && t->shadowColor.a >= 0.3f;
        std::string path;
        // Climbs from the label and puts each name in front, so a label B below A reads "/A/B".
        for (const engine::Transform* x = t->transform(); x; x = x->parent())
            path = "/" + x->gameObject()->name() + path;
        EXPECT_TRUE(outlined || shadowed) << path << " \"" << t->text << "\"";
    }
    // Guards the loop above: if each label were taken for one on a panel, nothing would be checked
    // and the test would still pass.
    EXPECT_GT(overScene, 3) << "the HUD's counters and world labels are found";
}

INSTANTIATE_TEST_SUITE_P(BothLevels, LabelOutlineTest, ::testing::Values("BaseLevel_1", "SurvivorLevel_1"));

}  // namespace

namespace {

class DebugOverlayTest : public ComfortTest {
protected:
    void TearDown() override {
        // This flag is static and outlives the scene, so it is cleared here or the next test's
        // overlay could start visible.
        DebugOverlay::visibleByDefault = false;
        ComfortTest::TearDown();
    }
};

// Opens the overlay with its key, changes the money in steps and looks for the figures in its
// text. The pieces are matched separately, so the frame time and income rate are free to vary.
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
    // Each amount is held for 1.1 s so that the overlay sees it before the next. If the 60 went
    // unseen, the money would seem to go from 100 to 90 and the earned figure would be 100, not
    // 130.
    StepSeconds(1.1);
    SetMoney(60.f);
    StepSeconds(1.1);
    SetMoney(90.f);
    // Gives the last-save line a finished save to report; the " ok" below is looked for after it.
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
