/*
 * Runs level loading from request to finished scene. Each case sets the fade time and the save
 * record, calls LevelManager, then steps frames and reads the active scene, the overlay's alpha
 * and the input block. The fade time, the record and the overlay are shared with the code under
 * test, so they must be set before the load call that uses them. With a fade time of 0 the scene
 * is there after one frame. With 0.5 the overlay first fades to opaque, then the scene is swapped,
 * then it fades out.
 */
#include <gtest/gtest.h>

#include "CoreTest.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "core/TransitionManager.h"
#include "platform/input/InputSystem.h"
#include "platform/display/Screen.h"
#include "platform/ui/UiFactory.h"

namespace {

using vantro::SceneTransitionKit::TransitionCanvas;
using vantro::SceneTransitionKit::TransitionManager;

class LevelFlow : public CoreTest {
protected:
    // Dereferences without a check, so call it only while TransitionManager has a canvas.
    TransitionCanvas& Overlay() { return *TransitionManager::GetTransitionCanvas(); }
};

TEST_F(LevelFlow, FindRelevantIndexTable) {
    // Every entry gets the same level name, so only the flags and their order can decide the
    // result.
    auto marks = [](std::initializer_list<bool> flags) {
        std::vector<SceneFirstOpenCheckerStruct> list;
        for (bool f : flags) list.push_back({LevelNames::BaseLevel_1, f});
        return list;
    };
    // The index is that of the last mark in the unbroken run of true flags from the start. {true,
    // false, true} gives 0 because the run stops at index 1, and {false, true} gives -1 because
    // there is no run at all.
    EXPECT_EQ(LevelManager::FindRelevantIndex(marks({true, false})), 0);
    EXPECT_EQ(LevelManager::FindRelevantIndex(marks({true, true})), 1);
    EXPECT_EQ(LevelManager::FindRelevantIndex(marks({true, false, true})), 0);
    EXPECT_EQ(LevelManager::FindRelevantIndex(marks({false, true})), -1);
    EXPECT_EQ(LevelManager::FindRelevantIndex(marks({})), -1);
    EXPECT_EQ(LevelManager::FindRelevantIndex(marks({true})), 0);
    EXPECT_EQ(LevelManager::FindRelevantIndex(marks({true, true, false})), 1);
}

TEST_F(LevelFlow, InstantTransitionLoadsNextFrameAndBlocksUntilLoaded) {
    GameSettings::GetInstance()->transitionFadeTime = 0.f;
    data().ActiveLevel = LevelNames::SurvivorLevel_1;
    LevelManager::LoadSameLevel();
    // Checked before any frame is stepped: the request itself raises the block, so no input slips
    // in between the request and the load.
    EXPECT_TRUE(Overlay().IsTransitionActive());
    EXPECT_TRUE(TransitionCanvas::IsBlockingInput());
    EXPECT_EQ(Overlay().canvasGroup->alpha, 0.f);
    StepFrames(1);
    EXPECT_EQ(ActiveScene(), "SurvivorLevel_1");
    EXPECT_FALSE(Overlay().IsTransitionActive());
    EXPECT_FALSE(TransitionCanvas::IsBlockingInput());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // the same-level load never saves
}

// Calls the level flow from its first Update, as the game's callers do.
class Requester : public engine::Behaviour {
public:
    void Update() override {
        // Update runs every frame, so without this flag a new request would be made on each frame
        // of the fade.
        if (done) return;
        done = true;
        LevelManager::LoadSameLevel();
    }
    bool done = false;
};

TEST_F(LevelFlow, HalfSecondFadeFramesAndInputBlocking) {
    GameSettings::GetInstance()->transitionFadeTime = 0.5f;
    data().ActiveLevel = LevelNames::BaseLevel_2;
    engine::GameObject::Create("Requester")->AddComponent<Requester>();
    StepFrames(1);  // the request frame: the first fade step is made in it
    // Taken before the scene change and used after it, so the rest of the case depends on the
    // overlay outliving the load.
    TransitionCanvas& overlay = Overlay();
    int frames = 1;
    // The cap of 100 keeps a load that never becomes pending from hanging the run; the count check
    // below then fails instead.
    while (!runtime().Scenes().HasPending() && frames < 100) {
        EXPECT_TRUE(TransitionCanvas::IsBlockingInput());
        EXPECT_EQ(ActiveScene(), "Untitled");
        StepFrames(1);
        ++frames;
    }
    // The load starts 0.5 s after the request, with the screen opaque.
    EXPECT_NEAR(frames, 31, 1);
    EXPECT_EQ(overlay.canvasGroup->alpha, 1.f);
    StepFrames(1);  // the load is applied; the fade-out starts in the same frame
    EXPECT_EQ(ActiveScene(), "BaseLevel_2");
    EXPECT_TRUE(overlay.IsActiveAndEnabled());  // survived the load
    EXPECT_LT(overlay.canvasGroup->alpha, 1.f);
    int fadeOut = 1;
    // Counted like the fade-in, starting at 1 because the frame that applied the load already made
    // the first fade-out step.
    while (overlay.IsTransitionActive() && fadeOut < 100) {
        EXPECT_TRUE(TransitionCanvas::IsBlockingInput());
        StepFrames(1);
        ++fadeOut;
    }
    EXPECT_NEAR(fadeOut, 31, 1);
    EXPECT_EQ(overlay.canvasGroup->alpha, 0.f);
    EXPECT_FALSE(TransitionCanvas::IsBlockingInput());
}

TEST_F(LevelFlow, OverlaySwallowsPressesOnlyWhileItBlocks) {
    // The taps at (270, 480) hit the middle of this 540 by 960 screen, and the button is stretched
    // over its canvas, so position can't be why a tap is missed.
    engine::Screen::Set(540, 960);
    GameSettings::GetInstance()->transitionFadeTime = 0.5f;
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Panel");
    // The same button must still exist after BaseLevel_1 replaces the scene, or the later taps
    // would have nothing to hit.
    engine::DontDestroyOnLoad(canvas->gameObject());
    engine::Button* button = engine::UiFactory::CreateButton("Next", canvas->transform(), "NEXT",
                                                             engine::Color(0.2f, 0.6f, 0.9f, 1.f));
    button->rectTransform()->Stretch();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Press and release go into separate frames, so one tap takes two frames of the fade.
    auto tap = [&] {
        engine::InputSystem::Current()->PushTouchDown(0, {270.f, 480.f});
        StepFrames(1);
        engine::InputSystem::Current()->PushTouchUp(0, {270.f, 480.f});
        StepFrames(1);
    };
    StepFrames(1);
    // A control tap with no transition running: it shows that the button is reachable, so later
    // misses come from the overlay.
    tap();
    EXPECT_EQ(clicks, 1);

    data().ActiveLevel = LevelNames::BaseLevel_1;
    LevelManager::LoadSameLevel();
    tap();  // fading in
    // The fade-in takes 0.5 s, so after 0.6 s the next tap lands in the fade-out. Another 0.6 s
    // then passes the end of that one too.
    StepSeconds(0.6);
    tap();  // loaded, fading out
    EXPECT_EQ(clicks, 1);
    StepSeconds(0.6);
    EXPECT_FALSE(TransitionCanvas::IsBlockingInput());
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(LevelFlow, TwoForwardChangesRaiseCountersTwiceButLoadOnce) {
    GameSettings::GetInstance()->transitionFadeTime = 0.5f;
    data().levelValue = 3;
    data().levelTextValue = 3;
    data().ActiveLevel = LevelNames::SurvivorLevel_1;
    LevelManager::LoadNextLevel();
    data().ActiveLevel = LevelNames::SurvivorLevel_2;  // the running transition reads this when opaque
    LevelManager::LoadNextLevel();
    // Both calls count although the first transition is still running: 3 + 1 + 1 = 5. The file is
    // expected to hold 5 as well, so the second call has also saved.
    EXPECT_EQ(data().levelValue, 5);
    EXPECT_EQ(data().levelTextValue, 5);
    EXPECT_NE(ReadText(SaveFile()).find("\"levelValue\":5"), std::string::npos);
    // Long enough for a 0.5 s fade-in and a 0.5 s fade-out, with time to spare for a load between
    // them.
    StepSeconds(2.0);
    EXPECT_EQ(ActiveScene(), "SurvivorLevel_2");
    EXPECT_FALSE(Overlay().IsTransitionActive());
}

TEST_F(LevelFlow, LevelValueWrapsAndTextValueKeepsGrowing) {
    GameSettings::GetInstance()->transitionFadeTime = 0.f;
    data().levelValue = 10;
    data().levelTextValue = 10;
    LevelManager::LoadNextLevel();
    // levelValue goes from 10 back to 1 while levelTextValue moves on to 11.
    EXPECT_EQ(data().levelValue, 1);
    EXPECT_EQ(data().levelTextValue, 11);
    // Lets the first transition finish, so that the second call does not meet a running one.
    StepFrames(1);
    data().levelValue = 9;
    LevelManager::LoadNextLevel();
    // 9 still becomes 10, so the wrap happens only on leaving 10. levelTextValue was not reset
    // above and goes from 11 to 12.
    EXPECT_EQ(data().levelValue, 10);
    EXPECT_EQ(data().levelTextValue, 12);
}

TEST_F(LevelFlow, OpeningLevelFollowsTheFirstOpenMarks) {
    GameSettings::GetInstance()->transitionFadeTime = 0.f;
    // The case starts from an unmarked second entry; if the defaults marked it, the first half
    // would open BaseLevel_2.
    ASSERT_FALSE(data().SceneFirstOpenCheckerStructs[1].IsFirstOpenedComplete);
    data().ActiveLevel = LevelNames::SurvivorLevel_1;  // only the first mark decides
    LevelManager::LoadOpeningLevel();
    StepFrames(1);
    EXPECT_EQ(ActiveScene(), "BaseLevel_1");
    EXPECT_EQ(data().ActiveLevel, LevelNames::BaseLevel_1);
    // Unlike LoadSameLevel, opening a level writes the save file.
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));

    // Now the first two marks are set, so the run ends at index 1 and the second level opens.
    data().SceneFirstOpenCheckerStructs[1].IsFirstOpenedComplete = true;
    LevelManager::LoadOpeningLevel();
    StepFrames(1);
    EXPECT_EQ(ActiveScene(), "BaseLevel_2");
    EXPECT_EQ(data().ActiveLevel, LevelNames::BaseLevel_2);
}

TEST_F(LevelFlow, NoReachedLevelKeepsActiveLevelAndSaysSo) {
    GameSettings::GetInstance()->transitionFadeTime = 0.f;
    // An empty list gives index -1, which names no entry, so the level to load has to come from
    // ActiveLevel.
    data().SceneFirstOpenCheckerStructs.clear();
    data().ActiveLevel = LevelNames::BaseLevel_2;
    LevelManager::LoadOpeningLevel();
    StepFrames(1);
    EXPECT_EQ(ActiveScene(), "BaseLevel_2");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SceneFirstOpenCheckerStructs"), std::string::npos);
}

TEST_F(LevelFlow, UnregisteredSceneEndsTheTransitionInsteadOfBlockingForever) {
    GameSettings::GetInstance()->transitionFadeTime = 0.f;
    // A runtime whose registry lacks the level scenes.
    runtime_.reset();
    // The old runtime is destroyed before this one is built, so the two never exist side by side.
    runtime_ = std::make_unique<engine::Runtime>();
    data().ActiveLevel = LevelNames::BaseLevel_1;
    LevelManager::LoadSameLevel();
    StepFrames(2);
    EXPECT_FALSE(TransitionCanvas::IsBlockingInput());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("BaseLevel_1"), std::string::npos);
}

TEST_F(LevelFlow, SplashLoadsTheSaveThenOpensTheReachedLevel) {
    GameSettings::GetInstance()->transitionFadeTime = 0.f;
    GameSettings::GetInstance()->splashDuration = 0.5f;
    // A copy, so the live record keeps its own values until the splash scene reads the file.
    GameData saved = data();
    saved.SceneFirstOpenCheckerStructs[1].IsFirstOpenedComplete = true;
    saved.levelValue = 6;
    saved.money = 77.f;
    WriteText(SaveFile(), saved.ToJson());
    runtime().Scenes().LoadScene(std::string(CoreScenes::kSplashScene));
    // 0.4 s is short of the 0.5 s splash, so the file must not have been read yet. The next 0.2 s
    // bring the total to 0.6 s.
    StepSeconds(0.4);
    EXPECT_EQ(data().money, 0.f);
    StepSeconds(0.2);
    EXPECT_EQ(data().money, 77.f);
    // The record was written with 6 but comes out as 1, while money keeps its 77: levelValue does
    // not carry over a start.
    EXPECT_EQ(data().levelValue, 1);
    StepFrames(1);
    EXPECT_EQ(ActiveScene(), "BaseLevel_2");
}

}  // namespace
