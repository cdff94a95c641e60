// The tutorials as the level start drives them: a tap on the start panel of a
// survivor level runs the two survivor hints and remembers them; on a base
// level the same tap opens the walking gesture.
#include <string>

#include "core/CoreTest.h"
#include "core/GameData.h"
#include "levels/prefabs/FlowPanels.h"
#include "levels/prefabs/TutorialPrefabs.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/TapToStartPanel.h"
#include "ui/TutorialInfoManager.h"
#include "ui/TutorialManager.h"

using T = TutorialInfoType;

// Builds nothing in set-up: each test picks its level type and builds the hints and the flow
// panels itself.
class TutorialFlowTest : public CoreTest {
protected:
    // Press and release fall in separate frames, so the game sees both. The position is fixed
    // because the start reacts to a tap on the screen, not on a certain button.
    void Tap() {
        auto& input = *engine::InputSystem::Current();
        input.PushMouseButton(engine::MouseButton::Left, true, {270.f, 480.f});
        StepFrames(1);
        input.PushMouseButton(engine::MouseButton::Left, false, {270.f, 480.f});
        StepFrames(1);
    }
    // The pair must exist in the tutorial lists, as the lookup is not checked for null.
    bool Complete(LevelType level, T type) { return data().FindTutorial(level, type)->IsMissionComplete; }
    // A missing background counts as hidden.
    bool HintShown() {
        engine::Transform* bg = layer.hints->tutorialInfoPanelBGObject.Get();
        return bg && bg->gameObject()->activeSelf();
    }
    TutorialPrefabs layer;
};

// Counted from the tap, the first hint is up at 0.5 seconds and complete by 2.5, the second is up
// at 3.5 and complete and hidden by 6. No close is called, so the sequence has to end each hint
// itself.
TEST_F(TutorialFlowTest, SurvivorStartRunsBothHintsAndRemembersThem) {
    layer = TutorialPrefabs::Build(LevelType::SURVIVOR);
    FlowPanels panels = FlowPanels::Build(LevelType::SURVIVOR);
    StepFrames(2);
    EXPECT_FALSE(HintShown());
    panels.tapToStart->isCanStart = true;  // the player's start delay is over
    Tap();
    ASSERT_TRUE(panels.tapToStart->started());
    StepSeconds(0.5);
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(layer.hints->tutorialInfoTypeHolder, T::CATCH_THE_ALIENS);
    StepSeconds(2.0);
    EXPECT_TRUE(Complete(LevelType::SURVIVOR, T::CATCH_THE_ALIENS));
    StepSeconds(1.0);
    EXPECT_EQ(layer.hints->tutorialInfoTypeHolder, T::GO_HIGHER_TO_HUNT_ALIENS);
    EXPECT_TRUE(HintShown());
    StepSeconds(2.5);
    EXPECT_TRUE(Complete(LevelType::SURVIVOR, T::GO_HIGHER_TO_HUNT_ALIENS));
    EXPECT_FALSE(HintShown());
    const std::string saved = ReadText(SaveFile());
    EXPECT_NE(
        saved.find(
            "\"MissionName\":\"GO_HIGHER_TO_HUNT_ALIENS\",\"TutorialInfoType\":2,\"IsMissionComplete\":true"),
        std::string::npos);
    // The start runs just its two hints; the boss mission of the same level is still owed.
    EXPECT_FALSE(Complete(LevelType::SURVIVOR, T::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_FIRE));
}

TEST_F(TutorialFlowTest, BaseStartTapOpensTheWalkingGestureWhichAlsoEndsOnItsOwn) {
    // The walking gesture opens only on early levels, so the level is set before anything is
    // built.
    data().levelTextValue = 1;
    layer = TutorialPrefabs::Build(LevelType::BASE);
    FlowPanels panels = FlowPanels::Build(LevelType::BASE);
    StepFrames(2);
    TutorialPanel* walk = layer.gestures->GetTutorialPanel(TutorialType::Joystick);
    ASSERT_NE(walk, nullptr);
    panels.tapToStart->isCanStart = true;
    Tap();
    ASSERT_TRUE(panels.tapToStart->started());
    StepSeconds(0.5);
    // A press normally ends a gesture early. The tap that started the level must not count as one.
    EXPECT_TRUE(walk->gameObject()->activeSelf()) << "the starting tap must not close the gesture it opened";
    // Half a second has already passed, so this wait reaches beyond the end of the gesture.
    StepSeconds(layer.gestures->duration);
    EXPECT_FALSE(walk->gameObject()->activeSelf());
}
