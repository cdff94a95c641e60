/*
 * Builds a level's tutorial and flow panels, then plays them through taps, button clicks and
 * raised events, from the first tap to the win or fail panel. The fixture listens to the start,
 * tutorial and HUD events and counts what it hears, so a test can tell a panel that acted once
 * from one that acted twice. Analytics and haptics records from the base fixture serve the same
 * purpose. Input and events take effect over frames, so tests step time between an action and its
 * check.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "levels/prefabs/FlowPanels.h"
#include "levels/prefabs/TutorialPrefabs.h"
#include "PanelTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "ui/FailPanel.h"
#include "ui/FeedbacksPanelManager.h"
#include "ui/InGamePanel.h"
#include "ui/TapToStartPanel.h"
#include "ui/TutorialInfoManager.h"
#include "ui/UIActiveEffectController.h"
#include "ui/WinPanel.h"

namespace {

class FlowTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Added before any panel is built, so an event raised while building would be counted too
        // and break the exact counts.
        EventManager::startGame.Add(this, &FlowTest::OnStart);
        EventManager::openTutorial.Add(this, &FlowTest::OnTutorial);
        EventManager::OnSetUIActiveType.Add(this, &FlowTest::OnUiActive);
    }
    void TearDown() override {
        // The events outlive the test and hold this fixture's pointer, so each Add in SetUp needs
        // its Remove here.
        EventManager::startGame.Remove(this, &FlowTest::OnStart);
        EventManager::openTutorial.Remove(this, &FlowTest::OnTutorial);
        EventManager::OnSetUIActiveType.Remove(this, &FlowTest::OnUiActive);
        PanelTest::TearDown();
    }
    void Build(LevelType type) {
        TutorialPrefabs::Build(type);
        panels = FlowPanels::Build(type);
        // Gives the panels time to set one another up: by then the in-game panel has allowed the
        // tap on a base level.
        StepFrames(2);
    }
    // Press and release fall in separate frames under the same touch id, as with a real finger.
    void TapAnywhere(engine::Vec2 at = engine::Vec2(270.f, 700.f)) {
        auto& input = *engine::InputSystem::Current();
        input.PushTouchDown(1, at);
        StepFrames(1);
        input.PushTouchUp(1, at);
        StepFrames(1);
    }
    int Count(engine::AnalyticsKind kind) const {
        int n = 0;
        for (const auto& e : analytics.events) n += e.kind == kind;
        return n;
    }
    // Reads the saved tutorial list and answers for the first entry of this type. A type that
    // isn't in the list gives false, the same as an unfinished one.
    bool Complete(TutorialInfoType t) {
        for (auto& list : data().GameDataTutorialSettings)
            for (auto& m : list.TutorialSaveSettings)
                if (m.TutorialInfoType == t) return m.IsMissionComplete;
        return false;
    }
    void OnStart() { ++starts; }
    void OnTutorial() { ++tutorials; }
    // Keeps each value in order, so tests can compare the whole sequence and notice an extra
    // event.
    void OnUiActive(bool on) { uiActive.push_back(on); }

    FlowPanels panels;
    int starts = 0, tutorials = 0;
    std::vector<bool> uiActive;
};

// One tap must raise the start, the tutorial and the HUD once each and send one analytics event.
// The second tap must change nothing.
TEST_F(FlowTest, BaseLevelStartsOnTheFirstTapOnly) {
    Build(LevelType::BASE);
    EXPECT_TRUE(panels.tapToStart->isCanStart) << "the in-game panel allows the tap on a base level";
    EXPECT_TRUE(panels.tapToStart->panelVisual->activeSelf());
    TapAnywhere();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(tutorials, 1);
    EXPECT_EQ(uiActive, std::vector<bool>{true});
    EXPECT_EQ(Count(engine::AnalyticsKind::LevelStarted), 1);
    EXPECT_FALSE(panels.tapToStart->panelVisual->activeSelf());
    TapAnywhere();
    EXPECT_EQ(starts, 1);
}

TEST_F(FlowTest, SurvivorStartsOnlyWhenAllowedAndPlaysBothHints) {
    Build(LevelType::SURVIVOR);
    EXPECT_FALSE(panels.tapToStart->tapToStartButton->activeSelf());
    TapAnywhere();
    EXPECT_EQ(starts, 0) << "the player's start delay has not ended";
    // Set by hand here, in place of the wait for the player's start delay.
    panels.tapToStart->isCanStart = true;
    TapAnywhere();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(tutorials, 0);
    auto* hints = TutorialInfoManager::Instance();
    EXPECT_EQ(hints->tutorialInfoTypeHolder, TutorialInfoType::CATCH_THE_ALIENS);
    // The hints run in a chain: the first is complete by 2.1 s, the second is showing by 3.1 s and
    // complete by 5.2 s.
    StepSeconds(2.1);
    EXPECT_TRUE(Complete(TutorialInfoType::CATCH_THE_ALIENS));
    StepSeconds(1.0);
    EXPECT_EQ(hints->tutorialInfoTypeHolder, TutorialInfoType::GO_HIGHER_TO_HUNT_ALIENS);
    StepSeconds(2.1);
    EXPECT_TRUE(Complete(TutorialInfoType::GO_HIGHER_TO_HUNT_ALIENS));
}

// Each banner is asked for twice in a row. The second call must be ignored, so the HUD is told to
// hide once per banner: one false after the first pair of calls, two after the second.
TEST_F(FlowTest, BannersPlayOncePerScene) {
    Build(LevelType::SURVIVOR);
    FeedbacksPanelManager* fb = panels.feedbacks;
    fb->PlayOutOfFuelFeedback();
    fb->PlayOutOfFuelFeedback();
    StepSeconds(1.2);
    EXPECT_EQ(uiActive, std::vector<bool>{false});
    const engine::Vec3 at = fb->outOfFuelObject->transform()->position();
    EXPECT_NEAR(at.x, 270.f, 0.5f);
    EXPECT_NEAR(at.y, 480.f + 250.f, 0.5f);
    EXPECT_EQ(haptics.played.size(), 1u);

    fb->YouDiedFeedback();
    fb->YouDiedFeedback();
    StepSeconds(1.0);
    EXPECT_EQ(uiActive, (std::vector<bool>{false, false}));
    EXPECT_FLOAT_EQ(fb->youDiedObject->transform()->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(fb->youDiedImage->color.a, 1.f);
    EXPECT_NEAR(fb->youDiedObject->transform()->position().y, 480.f + 350.f, 0.5f);
}

TEST_F(FlowTest, HudEffectGrowsAndShrinksButThePlayerPanelSettlesOnce) {
    Build(LevelType::BASE);
    auto* hud = engine::GameObject::Create("Hud");
    // A scale other than 1 shows that the effect returns to the scale it found, 0.8, and not to a
    // fixed 1.
    hud->transform()->SetLocalScale(engine::Vec3(0.8f));
    UIActiveEffectController* plain = FlowPanels::AddHudEffect(hud->transform());
    auto* mine = engine::GameObject::Create("PlayerPanel");
    UIActiveEffectController* player = FlowPanels::AddHudEffect(mine->transform(), true);
    EXPECT_FLOAT_EQ(hud->transform()->localScale().x, 0.f) << "hidden until the level starts";
    EXPECT_FLOAT_EQ(mine->transform()->localScale().x, player->playerPanelGrowUpMultiplier);
    // The wait is worked out from the controller's own delay and duration, so tuning either one
    // doesn't break the test.
    StepSeconds(player->playerPanelReduceInterval + player->playerPanelReduceDuration + 0.1);
    EXPECT_FLOAT_EQ(mine->transform()->localScale().x, 1.f);
    EXPECT_NEAR(mine->transform()->localPosition().y, 0.f, 1e-3f);

    TapAnywhere();  // the level starts: the HUD grows in
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hud->transform()->localScale().x, 0.8f);
    // False hides both panels, but the true that follows brings back just the plain one.
    EventManager::OnSetUIActiveType.Raise(false);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hud->transform()->localScale().x, 0.f);
    EXPECT_FLOAT_EQ(mine->transform()->localScale().x, 0.f);
    EventManager::OnSetUIActiveType.Raise(true);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hud->transform()->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(mine->transform()->localScale().x, 0.f) << "true never changes the player's panel";
    (void)plain;
}

// Each opens on its event, hides the stick, and acts on the first click only.
TEST_F(FlowTest, WinPanelOpensOnItsEventAndActsOnce) {
    Build(LevelType::SURVIVOR);
    EXPECT_FALSE(panels.win->panelWrapper->activeSelf());
    EventManager::showWinPanel.Raise();
    StepFrames(1);
    EXPECT_TRUE(panels.win->panelWrapper->activeSelf());
    EXPECT_FALSE(panels.fail->panelWrapper->activeSelf());
    EXPECT_FALSE(panels.inGame->gameObject()->activeSelf());
    Tap(panels.win->nextButton.Get());
    // The second click comes while the first is already handled; a second analytics event would
    // mean the level was finished twice.
    Tap(panels.win->nextButton.Get());
    EXPECT_EQ(Count(engine::AnalyticsKind::LevelCompleted), 1);
}

TEST_F(FlowTest, FailPanelOpensOnItsEventAndActsOnce) {
    Build(LevelType::SURVIVOR);
    EventManager::showFailPanel.Raise();
    StepFrames(1);
    EXPECT_TRUE(panels.fail->panelWrapper->activeSelf());
    EXPECT_FALSE(panels.win->panelWrapper->activeSelf());
    EXPECT_FALSE(panels.inGame->gameObject()->activeSelf());
    // Retry follows the same rule as the win panel's button: two clicks, one failure reported.
    Tap(panels.fail->retryButton.Get());
    Tap(panels.fail->retryButton.Get());
    EXPECT_EQ(Count(engine::AnalyticsKind::LevelFailed), 1);
}

TEST_F(FlowTest, ResetInputLetsGoOfTheStick) {
    Build(LevelType::SURVIVOR);
    engine::FloatingJoystick* stick = panels.inGame->Joystick();
    ASSERT_NE(stick, nullptr);
    auto& input = *engine::InputSystem::Current();
    input.PushTouchDown(2, engine::Vec2(270.f, 200.f));
    StepFrames(1);
    // Drags 120 up from where the finger landed, which pushes the stick past half.
    input.PushTouchMove(2, engine::Vec2(270.f, 320.f));
    StepFrames(2);
    EXPECT_GT(stick->Vertical(), 0.5f);
    // The finger is still down and no frame is stepped, so the event itself must zero the stick at
    // once.
    EventManager::resetJoystickInput.Raise();
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.f);
    input.PushTouchUp(2, engine::Vec2(270.f, 320.f));
    StepFrames(1);
    panels.inGame->SetJoystick(false);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
}

}  // namespace
