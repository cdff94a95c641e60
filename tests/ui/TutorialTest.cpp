// Mission hints, gesture panels and the planet-info typewriter, built by the
// level's tutorial prefab and driven the way the game's flow drives them.
#include <algorithm>
#include <string>
#include <vector>

#include "core/CoreTest.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "levels/prefabs/TutorialPrefabs.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "ui/PlanetInfoPanelManager.h"
#include "ui/TutorialInfoManager.h"
#include "ui/TutorialManager.h"

using T = TutorialInfoType;

// Each test prepares the saved missions first and builds the level's tutorial layer afterwards,
// because a base level chooses its first hint without being asked.
class TutorialTest : public CoreTest {
protected:
    // Fails the test on an unknown mission instead of writing through null. The assertion leaves
    // only this helper, so the test itself goes on.
    void Complete(LevelType level, T type, bool done = true) {
        ASSERT_NE(data().FindTutorial(level, type), nullptr);
        data().FindTutorial(level, type)->IsMissionComplete = done;
    }
    // Unlike Complete, this expects the mission to exist.
    bool IsComplete(LevelType level, T type) { return data().FindTutorial(level, type)->IsMissionComplete; }
    bool PanelShown() {
        engine::Transform* bg = layer.hints->tutorialInfoPanelBGObject.Get();
        return bg && bg->gameObject()->activeSelf();
    }
    std::string HintText() { return layer.hints->tutorialInfoText->text; }
    // Looks up the words in the shipped settings, so tests compare against the configuration and
    // not a copied text. The first match counts, and an empty result means the hint has no words
    // on that level.
    static std::string MissionInfo(LevelType level, T type) {
        for (const auto& h : TutorialSettings::GetInstance()->hints)
            if (h.levelType == level && h.tutorialInfoType == type) return h.missionInfo;
        return "";
    }
    void Build(LevelType level) { layer = TutorialPrefabs::Build(level); }

    TutorialPrefabs layer;
};

TEST_F(TutorialTest, ShippedListsAndTextsCoverEveryHintTheCallersName) {
    const auto& lists = data().GameDataTutorialSettings;
    // Guards the two fixed indexes below; further lists are allowed.
    ASSERT_GE(lists.size(), 2u);
    EXPECT_EQ(lists[0].LevelType, LevelType::BASE);
    EXPECT_EQ(lists[1].LevelType, LevelType::SURVIVOR);
    for (T type : {T::JUMP_INTO_SPACE, T::SELL_HUNTED_ALIEN_STARS, T::UPGRADE_FUEL_AND_GEAR})
        EXPECT_NE(data().FindTutorial(LevelType::BASE, type), nullptr) << EnumName(type);
    for (T type :
         {T::CATCH_THE_ALIENS, T::GO_HIGHER_TO_HUNT_ALIENS, T::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_FIRE,
          T::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_POISON, T::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_ELECTRIC})
        EXPECT_NE(data().FindTutorial(LevelType::SURVIVOR, type), nullptr) << EnumName(type);
    // Every mission a list holds has its words on that level.
    for (const auto& list : lists)
        for (const auto& mission : list.TutorialSaveSettings)
            EXPECT_FALSE(MissionInfo(list.LevelType, mission.TutorialInfoType).empty())
                << EnumName(mission.TutorialInfoType);
}

// The hints are owed in the order jump, sell, upgrade. With jump and upgrade done, the one shown
// is the sell hint in the middle, so the search goes by what is incomplete and not by how many are
// done.
TEST_F(TutorialTest, BaseStartShowsTheFirstHintStillOwed) {
    struct Case {
        const char* name;
        std::vector<T> complete;
        bool allFlag;
        bool shown;
        // Not read when nothing is expected to show, so those cases leave it at its default.
        T expected;
    };
    const Case cases[] = {
        {"fresh", {}, false, true, T::JUMP_INTO_SPACE},
        {"jumped", {T::JUMP_INTO_SPACE}, false, true, T::SELL_HUNTED_ALIEN_STARS},
        {"only selling owed",
         {T::JUMP_INTO_SPACE, T::UPGRADE_FUEL_AND_GEAR},
         false,
         true,
         T::SELL_HUNTED_ALIEN_STARS},
        {"sold", {T::JUMP_INTO_SPACE, T::SELL_HUNTED_ALIEN_STARS}, false, true, T::UPGRADE_FUEL_AND_GEAR},
        {"list done",
         {T::JUMP_INTO_SPACE, T::SELL_HUNTED_ALIEN_STARS, T::UPGRADE_FUEL_AND_GEAR},
         false,
         false,
         {}},
        {"all flag", {}, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs new game data and a new scene. Tearing down first matches the set-up the
        // framework has already run, and its own tear-down at the end matches the last one here.
        TearDown();
        SetUp();
        for (T t : c.complete) Complete(LevelType::BASE, t);
        // Set before the build, like the missions above, so that the choice of the first hint sees
        // it.
        data().AreAllTutorialsComplete = c.allFlag;
        Build(LevelType::BASE);
        StepSeconds(1.0);
        EXPECT_EQ(PanelShown(), c.shown);
        // With the panel hidden there is no current hint whose type or text could be compared.
        if (!c.shown) continue;
        EXPECT_EQ(layer.hints->tutorialInfoTypeHolder, c.expected);
        EXPECT_EQ(HintText(), MissionInfo(LevelType::BASE, c.expected));
        // The panel grows into view, so a scale of 1 shows that the opening has finished.
        EXPECT_NEAR(layer.hints->tutorialInfoPanelBGObject->localScale().x, 1.f, 1e-3f);
    }
}

TEST_F(TutorialTest, ClosingCompletesTheCurrentHintSavesItAndHidesThePanel) {
    Build(LevelType::BASE);
    StepSeconds(0.5);
    ASSERT_TRUE(PanelShown());
    // The mission is marked and written to the file within this call; only the hiding of the panel
    // takes time.
    layer.hints->CloseSelectedTutorial();
    EXPECT_TRUE(IsComplete(LevelType::BASE, T::JUMP_INTO_SPACE));
    EXPECT_NE(ReadText(SaveFile())
                  .find("\"MissionName\":\"JUMP_INTO_SPACE\",\"TutorialInfoType\":0,"
                        "\"IsMissionComplete\":true"),
              std::string::npos);
    StepSeconds(1.0);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(layer.hints->IsShowing());

    // Closing again completes nothing more; the next hint starts through its caller.
    layer.hints->CloseSelectedTutorial();
    // With no hint current, a second close must not complete the next one in the list.
    EXPECT_FALSE(IsComplete(LevelType::BASE, T::SELL_HUNTED_ALIEN_STARS));
    layer.hints->RunOneOfTutorials(T::JUMP_INTO_SPACE);
    StepSeconds(0.5);
    EXPECT_FALSE(PanelShown()) << "a completed hint never shows again";
    layer.hints->RunOneOfTutorials(T::SELL_HUNTED_ALIEN_STARS);
    StepSeconds(0.5);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(HintText(), MissionInfo(LevelType::BASE, T::SELL_HUNTED_ALIEN_STARS));
}

// The overall flag outranks the single missions, none of which is marked here.
TEST_F(TutorialTest, WithAllTutorialsCompleteNothingShowsAndClosingChangesNothing) {
    data().AreAllTutorialsComplete = true;
    Build(LevelType::BASE);
    layer.hints->RunOneOfTutorials(T::SELL_HUNTED_ALIEN_STARS);
    layer.hints->CloseSelectedTutorial();
    StepSeconds(0.5);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(IsComplete(LevelType::BASE, T::JUMP_INTO_SPACE));
    // No file at all means that closing did not even save unchanged data.
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(TutorialTest, CompletingTheLastMissionSetsTheAllCompleteFlag) {
    // Goes through the lists of both levels, since the flag depends on all missions and not just
    // those of the level being played.
    for (const auto& list : data().GameDataTutorialSettings)
        for (const auto& m : list.TutorialSaveSettings)
            if (m.TutorialInfoType != T::GO_HIGHER_TO_HUNT_ALIENS)
                Complete(list.LevelType, m.TutorialInfoType);
    Build(LevelType::SURVIVOR);
    StepSeconds(0.2);
    EXPECT_FALSE(PanelShown()) << "a survivor level waits for the tap to start";
    // The tap-to-start sequence: the first hint is done already, the second one closes.
    layer.hints->RunOneOfTutorials(T::CATCH_THE_ALIENS);
    // No frame is stepped between the call and the check: a completed hint is turned down at once,
    // and an owed one is shown at once.
    EXPECT_FALSE(PanelShown());
    layer.hints->RunOneOfTutorials(T::GO_HIGHER_TO_HUNT_ALIENS);
    EXPECT_TRUE(PanelShown());
    // Showing the last hint is not enough; the flag changes only when it closes.
    EXPECT_FALSE(data().AreAllTutorialsComplete);
    layer.hints->CloseSelectedTutorial();
    EXPECT_TRUE(data().AreAllTutorialsComplete);
}

// The arrow follows the current hint through three changes: the start, a replacement and a close.
TEST_F(TutorialTest, PointerShowsOnlyWhileItsHintIsCurrent) {
    // Stand-ins for the scene places the shipped hints point at.
    engine::GameObject* planet = engine::GameObject::Create("Planet");
    // The places must have these names and this nesting, and must exist before the build, for the
    // hints to find them.
    engine::GameObject* spots = engine::GameObject::Create("Spots", planet->transform());
    for (const char* name : {"Spot_JumpPad", "Spot_SellArea", "Spot_UpgradePanelArea"})
        engine::GameObject::Create(name, spots->transform());
    // With the jump done, the sell hint becomes the current one when the layer is built.
    Complete(LevelType::BASE, T::JUMP_INTO_SPACE);
    Build(LevelType::BASE);
    // Gives null both for a hint that is not listed and for one without a pointer object.
    auto pointer = [&](T type) -> engine::GameObject* {
        for (auto& t : layer.hints->tutorialTextStructs)
            if (t.tutorialInfoType == type) return t.tutorialObject.Get();
        return nullptr;
    };
    ASSERT_NE(pointer(T::SELL_HUNTED_ALIEN_STARS), nullptr);
    ASSERT_NE(pointer(T::UPGRADE_FUEL_AND_GEAR), nullptr);
    EXPECT_TRUE(pointer(T::SELL_HUNTED_ALIEN_STARS)->activeSelf());
    EXPECT_FALSE(pointer(T::JUMP_INTO_SPACE)->activeSelf());
    // A hint replaced by another can no longer be closed: its arrow goes with it.
    layer.hints->RunOneOfTutorials(T::UPGRADE_FUEL_AND_GEAR);
    EXPECT_FALSE(pointer(T::SELL_HUNTED_ALIEN_STARS)->activeSelf());
    EXPECT_TRUE(pointer(T::UPGRADE_FUEL_AND_GEAR)->activeSelf());
    layer.hints->CloseSelectedTutorial();
    EXPECT_FALSE(pointer(T::UPGRADE_FUEL_AND_GEAR)->activeSelf());
    EXPECT_TRUE(IsComplete(LevelType::BASE, T::UPGRADE_FUEL_AND_GEAR));
    // Being replaced does not complete a hint, so the sell mission is still owed and can be shown
    // again.
    EXPECT_FALSE(IsComplete(LevelType::BASE, T::SELL_HUNTED_ALIEN_STARS));
}

// The gesture opens at level values 1 and 3 but not at 4. The case with level 2 opens it as well,
// then closes it with a press.
TEST_F(TutorialTest, GesturePanelOpensOnTutorialLevelsOnlyAndTapEndsItEarly) {
    struct Case {
        int levelTextValue;
        bool tap;
        bool shownAfterOneSecond;
    };
    for (const Case c :
         {Case{1, false, true}, Case{3, false, true}, Case{4, false, false}, Case{2, true, false}}) {
        SCOPED_TRACE(c.levelTextValue);
        // Starts each case from new data, as the gesture of the case before would still be in the
        // scene.
        TearDown();
        SetUp();
        data().levelTextValue = c.levelTextValue;
        Build(LevelType::BASE);
        StepFrames(2);
        TutorialPanel* panel = layer.gestures->GetTutorialPanel(TutorialType::Joystick);
        ASSERT_NE(panel, nullptr);
        // Building alone opens nothing; the gesture waits for the event raised next.
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        EventManager::openTutorial.Raise();
        // These frames let the gesture open first, so the press that follows counts as a new one.
        StepFrames(2);
        if (c.tap) {
            // Only the press is sent: the gesture ends on it without waiting for the release.
            engine::InputSystem::Current()->PushMouseButton(engine::MouseButton::Left, true, {270.f, 400.f});
            StepFrames(2);
        }
        StepSeconds(1.0);
        EXPECT_EQ(panel->gameObject()->activeSelf(), c.shownAfterOneSecond);
        // Comes on top of the second already waited, so a gesture that opened is past its
        // duration.
        StepSeconds(layer.gestures->duration);
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << "the panel hides after its duration";
    }
}

// The static calls work through whichever manager is registered, and building the layer is what
// registers one.
TEST_F(TutorialTest, StaticFrontForwardsToTheRegisteredManager) {
    TutorialManagement::PlayTutorial(TutorialType::Tap, 1.f);  // nothing registered: a warning, no crash
    EXPECT_FALSE(warnings.empty());
    Build(LevelType::SURVIVOR);
    StepFrames(1);
    TutorialManagement::PlayTutorial(TutorialType::Tap, 1.f);
    StepFrames(2);
    TutorialPanel* tap = layer.gestures->GetTutorialPanel(TutorialType::Tap);
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->gameObject()->activeSelf());
    // Closing takes effect within the call, so no frame is stepped before the check.
    TutorialManagement::CloseTutorial(TutorialType::Tap);
    EXPECT_FALSE(tap->gameObject()->activeSelf());
}

TEST_F(TutorialTest, TypewriterScramblesEachLetterButNotTheSpace) {
    Build(LevelType::BASE);
    PlanetInfoPanelManager* info = layer.planetInfo;
    // Four letters around one space, enough to compare the timing of both kinds.
    info->message = "GO UP";
    info->letterPause = 0.1f;  // 6 frames a step
    // 0.1 seconds at 60 frames a second.
    const int stepFrames = 6;
    info->planetInfoObject->SetActive(true);
    StepFrames(1);
    info->WriteText();
    // Frames spent at each length: a letter stays for its scrambles and itself, a space for itself.
    std::vector<int> framesAtLength(info->message.size() + 1, 0);
    // The limit keeps a stuck typewriter from hanging the test; the comparison after the loop then
    // reports it.
    for (int i = 0; i < 2000 && info->targetText->text != info->message; ++i) {
        StepFrames(1);
        const std::string& now = info->targetText->text;
        ASSERT_LE(now.size(), info->message.size());
        ASSERT_FALSE(now.empty());
        // Everything before the last character must already match, so only the newest character
        // may be a scramble.
        ASSERT_EQ(now.substr(0, now.size() - 1), info->message.substr(0, now.size() - 1))
            << "settled letters never change";
        // The newest character is either the right one or a random capital. The cast is needed
        // because isupper is undefined for negative char values.
        const char shown = now.back();
        EXPECT_TRUE(shown == info->message[now.size() - 1] ||
                    std::isupper(static_cast<unsigned char>(shown)));
        ++framesAtLength[now.size()];
    }
    ASSERT_EQ(info->targetText->text, info->message);
    // The last letter is judged apart because the loop ends as soon as it settles, so only its
    // scramble frames are counted.
    const std::size_t last = info->message.size() - 1;
    // A letter lasts at least 12 frames, one step of scramble and one as itself. A space gets a
    // single step, with one frame of tolerance.
    for (std::size_t k = 0; k < last; ++k) {
        if (info->message[k] == ' ')
            EXPECT_LE(framesAtLength[k + 1], stepFrames + 1) << "the space is not scrambled";
        else
            EXPECT_GE(framesAtLength[k + 1], 2 * stepFrames) << "letter " << k << " had no scramble";
    }
    EXPECT_GE(framesAtLength[last + 1], stepFrames) << "the last letter had no scramble";
}

// The fade in begins late: the text is still clear after 0.9 seconds and full by 4.2. The fade out
// is complete within 3.2 seconds.
TEST_F(TutorialTest, PlanetInfoFadesInAndOutThenHides) {
    Build(LevelType::BASE);
    PlanetInfoPanelManager* info = layer.planetInfo;
    EXPECT_FALSE(info->planetInfoObject->activeSelf());
    EXPECT_FALSE(info->message.empty());
    info->SetTextActive(true);
    // The object is switched on at once, well before any text can be seen, because the fade runs
    // on it.
    EXPECT_TRUE(info->planetInfoObject->activeSelf());
    StepSeconds(0.9);
    EXPECT_NEAR(info->targetText->alpha(), 0.f, 1e-3f);
    StepSeconds(3.3);
    EXPECT_NEAR(info->targetText->alpha(), 1.f, 1e-3f);
    info->SetTextActive(false);
    StepSeconds(3.2);
    EXPECT_NEAR(info->targetText->alpha(), 0.f, 1e-3f);
    // The object switches itself off after the fade out, with no further call.
    EXPECT_FALSE(info->planetInfoObject->activeSelf());
}
