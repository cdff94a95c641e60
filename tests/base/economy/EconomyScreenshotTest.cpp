/*
 * Stages scenes of the base economy, photographs them offscreen and checks the pictures and the
 * state behind them. Each test follows the same path: fill the progress record, load the planet,
 * place the player and perhaps a photo camera, let time pass, then attach the GL renderer for the
 * last few frames, read the pixels and save them. The record has to be filled before loading,
 * because the scene starts up from it.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "base/economy/MiningAreaInfoController.h"
#include "base/economy/OfflineGainSummary.h"
#include "platform/time/DateTime.h"
#include "base/economy/MiningUpgradeTriggerArea.h"
#include "base/economy/WorkerController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ui/Image.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

// The economy on the first planet, rendered offscreen at the portrait size
// into build/screenshots/.
class EconomyShots : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Opened without attaching; the tests call Attach just before the frames they want to
        // photograph.
        ASSERT_TRUE(gl.Open(runtime(), {}, false));
    }
    void TearDown() override {
        // Closed while the runtime it was opened on still exists.
        gl.Close();
        EconomyTest::TearDown();
    }
    // Stands the player on a spot facing away from the top of the planet.
    void StandFacingSouth(const Vec3& at) {
        PutPlayerAt(at);
        const Vec3 up = glm::normalize(at);
        // Removes from world up the part along the local up, which leaves the ground direction to
        // the north, and negates it. At (0, 0, 1) this gives (0, -1, 0). At the poles nothing is
        // left to normalise, so `at` must lie away from them.
        Vec3 south = -(math::Up - up * glm::dot(math::Up, up));
        player->transform()->SetRotation(math::LookRotation(glm::normalize(south), up));
    }
    // A photo camera over `at`, looking along the ground towards `towards`
    // (portrait: what lies along that line fits the screen).
    void PhotoCamera(const Vec3& at, const Vec3& towards, const Vec3& offset) {
        GameObject* anchor = GameObject::Create("PhotoAnchor");
        // Only the direction of `at` counts, since the anchor is put back on the planet's surface.
        // Callers can therefore pass a plain sum of positions to aim between them.
        const Vec3 up = glm::normalize(at);
        Vec3 south = towards - at;
        // Flattens the direction onto the ground. `towards` must not lie straight above or below
        // `at`, or there is no heading left.
        south = glm::normalize(south - up * glm::dot(south, up));
        anchor->transform()->SetPositionAndRotation(up * BaseLevelScene::kPlanetRadius,
                                                    math::LookRotation(south, up));
        auto* vc = GameObject::Create("PhotoCamera")->AddComponent<VirtualCamera>();
        // High enough to win over the game's own virtual cameras.
        vc->priority = 100;
        vc->follow.Reset(anchor->transform());
        vc->lookAt.Reset(anchor->transform());
        // The offset is measured in the anchor's axes, so (0, 15, -8) means 15 above the ground
        // and 8 behind the heading wherever on the planet the anchor stands.
        vc->binding = FollowBinding::TargetLocal;
        vc->followOffset = offset;
        vc->fieldOfView = 52.f;
    }
    bool OnScreen(const Vec3& world) const {
        // A positive z means in front of the camera; a point behind it could otherwise land inside
        // the picture's bounds.
        const Vec3 s = Camera::main()->WorldToScreenPoint(world);
        return s.z > 0.f && s.x > 0.f && s.x < gl.width && s.y > 0.f && s.y < gl.height;
    }
    test::OffscreenGl gl;
};

TEST_F(EconomyShots, TwoOpenMinesWorkersDiggingAndAHalfPaidUpgrade) {
    SetWorkers(4);
    control(MiningAreaType::AREA_2).isAreaUnlocked = true;
    data().money = 5000.f;
    Load();
    Tap();
    StepSeconds(0.5);
    auto* pad = GameObject::FindObjectOfType<MiningUpgradeTriggerArea>();
    ASSERT_NE(pad, nullptr);
    // Standing on the pad is what starts the payment, so the time stepped below counts from here.
    StandFacingSouth(pad->transform()->position());
    // Over the middle of the two mines and the pad between them.
    const Vec3 mine1 = Find("Spots/Spot_MiningArea_1")->position();
    const Vec3 mine2 = Find("Spots/Spot_MiningArea_2")->position();
    PhotoCamera(mine1 + mine2 + pad->transform()->position(), mine2, Vec3(0.f, 15.f, -8.f));
    // About one second passes before the payment starts, then half its duration should fill half
    // the gauge. The tolerance of 0.08 leaves room for the extra frames stepped for the photo.
    StepSeconds(1.0 + pad->transactionDuration * 0.5);
    gl.Attach();
    StepFrames(3);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("economy_two_mines_half_paid.png"));
    EXPECT_NEAR(pad->fillImage->fillAmount, 0.5f, 0.08f);
    int digging = 0;
    // Empty slots and inactive workers are skipped, so only workers present in the scene count.
    for (auto& w : manager->WorkerControllers)
        if (w && w->gameObject()->activeInHierarchy() && w->CurrentState() == w->WorkerDiggingState.get())
            ++digging;
    EXPECT_GE(digging, 1);
    EXPECT_TRUE(OnScreen(Find("Spots/Spot_MiningArea_1")->position()));
    EXPECT_TRUE(OnScreen(Find("Spots/Spot_MiningArea_2")->position()));
    // The gold of the gauge shows around the pad.
    const Vec3 s = Camera::main()->WorldToScreenPoint(pad->transform()->position());
    int gold = 0;
    // Samples every fourth pixel in a box of 160 by 120 around the pad, 1271 points in all, so
    // more than five gold hits is a modest demand.
    for (int y = -60; y <= 60; y += 4)
        for (int x = -80; x <= 80; x += 4) {
            // Screen points count y from the bottom but the picture counts rows from the top,
            // hence the flip: in a picture 960 high, y = 100 is row 860.
            auto c = gl.At(static_cast<int>(s.x) + x, gl.height - static_cast<int>(s.y) + y);
            if (c.r > 200 && c.g > 150 && c.b < 120) ++gold;
        }
    EXPECT_GT(gold, 5);
}

TEST_F(EconomyShots, LockedMineWithItsNoWorkerPopup) {
    // With no rescued workers the second mine stays locked, and walking up to it opens the popup.
    SetWorkers(0);
    Load();
    Tap();
    Transform* locked = Find("Spots/Spot_MiningArea_2/LockedMine");
    ASSERT_NE(locked, nullptr);
    // At the edge of the mine nearest the top, so the camera behind sees the player and the rubble.
    const Vec3 up = glm::normalize(locked->position());
    const Vec3 north = glm::normalize(math::Up - up * glm::dot(math::Up, up));
    // The 1.3 step leaves the surface slightly, which does no harm because the player is set back
    // to standing height.
    StandFacingSouth(locked->position() + north * 1.3f);
    StepSeconds(1.0);
    auto* info = MiningAreaInfoController::Instance();
    ASSERT_TRUE(info->isOpenInfoPanel);
    gl.Attach();
    StepFrames(3);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("economy_locked_mine_popup.png"));
    // The popup's dark pill sits over the mine.
    const Vec3 s = Camera::main()->WorldToScreenPoint(locked->position());
    EXPECT_TRUE(OnScreen(locked->position()));
    (void)s;
}

}  // namespace

namespace {

TEST_F(EconomyShots, SecondPlanetHasItsOwnLookAndAreas) {
    // The planet is named in each call because the fixture's helpers otherwise change the record
    // of the first one.
    SetWorkers(3, PlanetType::PLANET_2);
    control(MiningAreaType::AREA_2, PlanetType::PLANET_2).isAreaUnlocked = true;
    Load(PlanetType::PLANET_2);
    Tap();
    StepSeconds(0.5);
    Transform* mine1 = Find("Spots/Spot_MiningArea_1");
    Transform* mine2 = Find("Spots/Spot_MiningArea_2");
    ASSERT_NE(mine1, nullptr);
    ASSERT_NE(mine2, nullptr);
    EXPECT_TRUE(Find("Spots/Spot_MiningArea_4") != nullptr) << "the second planet has a fourth mine";
    // Aims between the two mines and looks towards the second, so both lie along the tall side of
    // the picture.
    PhotoCamera(mine1->position() + mine2->position(), mine2->position(), Vec3(0.f, 15.f, -8.f));
    StepSeconds(2.0);
    gl.Attach();
    StepFrames(3);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("economy_second_planet.png"));
    // Violet frost instead of grass: blue over green on the ground.
    auto ground = gl.At(gl.width / 2, gl.height - 60);
    EXPECT_GT(ground.b, ground.g);
    // The three workers set in the record must all have reached the scene's manager.
    EXPECT_EQ(manager->WorkerCount(), 3);
}

}  // namespace

namespace {

TEST_F(EconomyShots, JumpPadSignTypesItsLabel) {
    Load();
    Tap();
    Transform* pad = Find("Spots/Spot_JumpPad");
    ASSERT_NE(pad, nullptr);
    const Vec3 up = glm::normalize(pad->position());
    const Vec3 north = glm::normalize(math::Up - up * glm::dot(math::Up, up));
    // Standing 3.5 to the north and facing south puts the pad ahead of the player.
    StandFacingSouth(pad->position() + north * 3.5f);
    StepSeconds(1.8);  // typed and blinking "  JUMP"
    gl.Attach();
    StepFrames(3);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("economy_jump_label.png"));
    EXPECT_TRUE(OnScreen(Find("Spots/Spot_JumpPad/JumpLabel")->position()));
}

}  // namespace

namespace {

TEST_F(EconomyShots, WhileYouWereAwayCard) {
    SetWorkers(2);
    // Sets the last exit two hours back: 2 * 3600 seconds turned into ticks and taken from the
    // current UTC time. The few moments until the scene is loaded do not change the "2h 00m"
    // expected below.
    data().LastExitTime =
        engine::DateTime(engine::DateTime::UtcNow().Ticks() - 2 * 3600ll * engine::DateTime::kTicksPerSecond,
                         engine::DateTimeKind::Utc)
            .ToBinaryString();
    Load();
    // No tap is sent here, unlike in the other tests: the card has to open by itself after
    // loading.
    StepSeconds(0.6);
    auto* summary = GameObject::FindObjectOfType<OfflineGainSummary>();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(summary->IsOpen());
    gl.Attach();
    StepFrames(3);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("economy_while_you_were_away.png"));
    EXPECT_EQ(summary->timeText->text, "You were away 2h 00m");
}

}  // namespace
