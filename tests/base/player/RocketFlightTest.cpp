/*
 * Exercises the rocket from the saved record to the screen: which parts show, when launch is
 * allowed, the flight to the next planet, the landing and the info label. A test writes the record
 * with SetParts, loads the level with Open, steps time and compares the scene with the record.
 * Open has to come after SetParts, because the start sequences act on what the record holds then.
 * Reload stands in for restarting the game, which shows what really reached the save.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameStartup.h"
#include "base/player/BaseLevelCameraController.h"
#include "base/player/PlanetFlightManager.h"
#include "base/player/PlayerBaseLevelController.h"
#include "base/player/RocketController.h"
#include "base/player/RocketInfoController.h"
#include "core/CoreTest.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "levels/BaseLevelScene.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The real base planet with its rocket, from a save the test writes first.
class RocketFlight : public CoreTest {
protected:
    // The scenes have to be registered before Open can load them by name.
    void SetUp() override {
        CoreTest::SetUp();
        om::GameStartup::RegisterScenes(runtime());
    }

    // Parts: gained / revealed flags in WillOpenPartSettings order.
    void SetParts(int gained, int revealed, int awardCount) {
        auto& parts = data().WillOpenPartSettings;
        for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
            // Both flags are set from the front of the list. With three parts, SetParts(2, 1, 2)
            // leaves the first gained and revealed, the second gained but unrevealed and the third
            // untouched.
            parts[static_cast<size_t>(i)].IsGainedPart = i < gained;
            parts[static_cast<size_t>(i)].IsAlmostOpened = i < revealed;
        }
        data().AwardPartCount = awardCount;
    }

    // Fetches the manager anew on every call, because each scene load brings its own instance and
    // the earlier pointer must not be used again.
    void Open(const char* scene) {
        ASSERT_TRUE(runtime().Scenes().LoadScene(scene));
        StepFrames(2);
        flight = PlanetFlightManager::Instance();
        ASSERT_NE(flight->rocketMainPartTransform.Get(), nullptr) << "no rocket on " << scene;
    }

    // What a player would see once the start sequences have played.
    struct Look {
        // Across the table of cases below, shown parts and fades add up to three: a fade holds the
        // place of a part until that part is revealed.
        int partsShown = 0;
        int fadesShown = 0;
        bool launchArea = false;
        bool arrow = false;
    };
    Look See() {
        Look l;
        for (auto& p : flight->rocketWillOpenParts) {
            l.partsShown += p.RocketPart->activeSelf() ? 1 : 0;
            l.fadesShown += p.RocketFadePart->activeSelf() ? 1 : 0;
        }
        l.launchArea = flight->planetFlightTriggerArea->activeSelf();
        // Checked through the hierarchy, so an arrow that is active itself but sits under a hidden
        // parent counts as hidden.
        l.arrow = flight->tutorialArrow->activeInHierarchy();
        return l;
    }

    // A restart: the record comes back from the save file alone.
    void Reload() {
        // The record in memory is dropped before loading, so a change that was never saved can't
        // survive and make a test pass.
        vantro::GlobalData::Unload();
        SaveManager::LoadData(data());
    }

    bool SequenceCameraOn() { return BaseLevelCameraController::Instance()->cmCams[2]->activeSelf(); }

    PlanetFlightManager* flight = nullptr;
};

TEST_F(RocketFlight, PartsLaunchAreaAndArrowFollowTheRecord) {
    struct Case {
        const char* name;
        int gained, revealed, award;
        Look expected;
    };
    // The launch needs both a full count and all parts won. Two parts with a count of 3 don't open
    // it, nor do three parts with a count of 2, and a count of 9 behaves like 3.
    const Case cases[] = {
        {"fresh save", 0, 0, 0, {0, 3, false, false}},
        {"two won and shown, count full", 2, 2, 3, {2, 1, false, false}},
        {"three won, count short: revealed, no launch", 3, 0, 2, {3, 0, false, false}},
        {"whole rocket", 3, 3, 3, {3, 0, true, true}},
        {"count above the parts is the parts", 3, 3, 9, {3, 0, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParts(c.gained, c.revealed, c.award);
        Open("BaseLevel_1");
        StepSeconds(5.0);  // the award animation, when there is one
        const Look l = See();
        EXPECT_EQ(l.partsShown, c.expected.partsShown);
        EXPECT_EQ(l.fadesShown, c.expected.fadesShown);
        EXPECT_EQ(l.launchArea, c.expected.launchArea);
        EXPECT_EQ(l.arrow, c.expected.arrow);
    }
}

TEST_F(RocketFlight, APartWonAwayIsRevealedOnceWithTheAwardAnimation) {
    // One part won but not yet revealed is the state that triggers the award animation on opening.
    SetParts(1, 0, 1);
    Open("BaseLevel_1");
    StepSeconds(1.0);
    EXPECT_TRUE(SequenceCameraOn()) << "the award view opens";
    StepSeconds(4.0);
    EXPECT_FALSE(SequenceCameraOn());
    EXPECT_TRUE(data().WillOpenPartSettings[0].IsAlmostOpened);
    EXPECT_EQ(See().partsShown, 1);
    // Reload reads only the save, so the revealed flag has to be written here or the animation
    // would rightly play again.
    ASSERT_TRUE(SaveManager::SaveData(data()));

    Reload();
    Open("BaseLevel_1");
    StepSeconds(1.0);
    EXPECT_FALSE(SequenceCameraOn()) << "no second award animation";
    EXPECT_EQ(See().partsShown, 1);
}

TEST_F(RocketFlight, LaunchFliesToThePlanetTwoAndLandsExactlyOnce) {
    SetParts(3, 3, 3);
    Open("BaseLevel_1");
    StepSeconds(1.0);
    // Belongs to the first planet's scene, so it is read only before the flight changes scenes.
    engine::Transform* body = flight->rocketMainPartTransform.Get();
    const Vec3 start = body->position();
    flight->PlayFlyWithRocketSequence();
    flight->PlayFlyWithRocketSequence();  // a second call changes nothing
    // Sampled in mid-flight. Four seconds later the next planet is already the active scene.
    StepSeconds(3.0);
    EXPECT_GT(glm::length(body->position() - start), 20.f) << "the rocket lifts off";
    StepSeconds(4.0);
    EXPECT_EQ(runtime().Scenes().ActiveSceneName(), "BaseLevel_2");
    EXPECT_EQ(data().ActiveLevel, LevelNames::BaseLevel_2);
    EXPECT_EQ(data().ActivePlanet, PlanetType::PLANET_2);

    // Arrival: the rocket comes down, the player jumps out, the planet is marked reached.
    flight = PlanetFlightManager::Instance();
    GameObject* player = runtime().Scenes().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->transform()->localScale().x, 0.f) << "inside the rocket";
    EXPECT_EQ(See().partsShown, 3);
    // Long enough for the whole landing: the player is back at full scale, close to the landing
    // point, and the sequence camera is off.
    StepSeconds(6.0);
    EXPECT_TRUE(flight->HasLanded());
    EXPECT_FLOAT_EQ(player->transform()->localScale().x, 1.f);
    EXPECT_LT(
        glm::distance(player->transform()->position(), flight->playerRocketLandPosTransform->position()),
        1.0f);
    EXPECT_FALSE(SequenceCameraOn());

    // A restart straight after (no other save): still on planet 2, no second landing.
    Reload();
    // The test never saves by itself, so finding this flag after a reload shows that the flight
    // and landing wrote the record.
    EXPECT_TRUE(data().SceneFirstOpenCheckerStructs[1].IsFirstOpenedComplete);
    LevelManager::LoadOpeningLevel();
    StepSeconds(2.0);
    EXPECT_EQ(runtime().Scenes().ActiveSceneName(), "BaseLevel_2");
    flight = PlanetFlightManager::Instance();
    player = runtime().Scenes().FindWithTag("Player");
    EXPECT_FALSE(SequenceCameraOn());
    EXPECT_FLOAT_EQ(player->transform()->localScale().x, 1.f);
    // Together with the 2 s above this is longer than the 6 s in which the first landing finished,
    // so a repeated landing would have been seen.
    StepSeconds(5.0);
    EXPECT_FALSE(flight->HasLanded()) << "the landing played only on the first visit";
}

TEST_F(RocketFlight, BoardingFliesThePathAndReopensTheLevel) {
    SetParts(3, 3, 3);
    Open("BaseLevel_1");
    StepSeconds(1.0);
    auto* rocket = flight->rocketMainPartTransform->gameObject()->GetComponent<RocketController>();
    ASSERT_NE(rocket, nullptr);
    // The flight needs at least two points to follow.
    ASSERT_GE(rocket->flyPointArray.size(), 2u);
    const Vec3 start = rocket->transform()->position();
    PlayerBaseLevelController::Instance()->GetInsideTheRocket();
    StepSeconds(2.5);
    EXPECT_TRUE(rocket->canMove);
    EXPECT_GT(glm::length(rocket->transform()->position() - start), 3.f);
    // Taken while the rocket is still on its path, so the later difference comes from the path's
    // end. Unlike the launch, this flight leaves ActiveLevel on the first planet.
    const int levelBefore = data().levelValue;
    StepSeconds(4.0);
    EXPECT_NE(data().levelValue, levelBefore) << "the level flow ran";
    EXPECT_EQ(data().ActiveLevel, LevelNames::BaseLevel_1) << "the path flight keeps the level";
}

TEST_F(RocketFlight, EmptyPartListIsReportedAndRevealsNothing) {
    SetParts(1, 0, 1);
    Open("BaseLevel_1");
    // The list is emptied after the level has started and OpenParts is called directly. The won
    // part must stay unrevealed in the record, so it isn't marked as shown when nothing could be
    // shown.
    flight->rocketWillOpenParts.clear();
    flight->OpenParts();
    EXPECT_FALSE(data().WillOpenPartSettings[0].IsAlmostOpened);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Empty rocket part list!"), std::string::npos);
}

TEST_F(RocketFlight, InfoLabelShowsTheCountAndClosesAfterItsTween) {
    data().AwardPartCount = 2;
    Open("BaseLevel_1");
    auto* info = RocketInfoController::Instance();
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("InfoCanvas");
    engine::Text* text = engine::UiFactory::CreateText("Label", canvas->transform(), "", 40.f);
    // Points the controller at a label made here, so the test can read its text and visibility.
    // The label starts inactive, which makes OpenInfo responsible for showing it.
    info->infoChildTransform.Reset(text->transform());
    info->infoChildRectTransform.Reset(text->rectTransform());
    info->infoText.Reset(text);
    text->gameObject()->SetActive(false);
    info->OpenInfo(flight->rocketMainPartTransform.Get(), Vec3(0.f, 40.f, 0.f));
    StepSeconds(0.5);
    EXPECT_EQ(text->text, "2 / 3");
    EXPECT_TRUE(text->gameObject()->activeSelf());
    info->CloseInfo();
    // Still visible 0.2 s after closing and hidden by 0.4 s, so the object is switched off only
    // once the closing tween has run.
    StepSeconds(0.2);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(text->gameObject()->activeSelf());
}

}  // namespace
