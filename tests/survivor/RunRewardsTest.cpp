// High score, star crystals, loot icons and damage numbers on the real level.
#include "SurvivorRunFixture.h"
#include "core/POOL.h"
#include "core/SaveManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "survivor/CollectibleController.h"
#include "survivor/HighScoreController.h"
#include "survivor/HitTextController.h"
#include "survivor/MeterPanelController.h"
#include "survivor/MeteorBarText.h"
#include "survivor/StarController.h"

namespace {

// Only the height changes; x and z stay where the player was. The body stays kinematic for the
// rest of the test, so velocity and gravity no longer carry it away, and callers step two frames
// before they read what the new height did.
void MoveTo(PlayerStateMachine* p, float height) {
    engine::Vec3 at = p->transform()->position();
    at.y = height;
    p->Rb->SetIsKinematic(true);  // hold it there
    p->transform()->SetPosition(at);
}

// The record is 50 and the heights are 30, 61.5 and 40. The first leaves it alone, the second
// raises it to 61.5, and the third must not pull it back down.
TEST_F(SurvivorRunTest, TheHighScoreChangesOnlyWhenBeatenAndSurvivesAReload) {
    data().highScore = 50.f;
    OpenLevel();
    StartRun();
    MoveTo(player, 30.f);
    StepFrames(2);
    EXPECT_FLOAT_EQ(data().highScore, 50.f);
    MoveTo(player, 61.5f);
    StepFrames(2);
    EXPECT_FLOAT_EQ(data().highScore, 61.5f);
    EXPECT_EQ(MeterPanelController::Instance()->meterText->text, "61.5m");
    MoveTo(player, 40.f);
    StepFrames(2);
    EXPECT_FLOAT_EQ(data().highScore, 61.5f);
    // The run end saves it; a fresh load of the file reads it back.
    EventManager::OnStopAllPlayerControl.Raise(PlayerReturnType::JUST_RETURN);
    // A plain return has no wait before its 1 s drop, so 1.5 s goes past the drop. The value is
    // then read into a separate GameData, so it comes from the save and not from the record in
    // memory.
    StepSeconds(1.5);
    GameData reloaded;
    SaveManager::LoadData(reloaded);
    EXPECT_FLOAT_EQ(reloaded.highScore, 61.5f);
}

// The icon's track runs from -500 to 500 and is clamped at both ends: a height of -4 pins it to
// the bottom and three times maxHeight pins it to the top. The text is held at zero too, so no
// negative metres are shown.
TEST_F(SurvivorRunTest, BelowGroundTheMeterReadsZeroAtTheBottom) {
    OpenLevel();
    StartRun();
    MoveTo(player, -4.f);
    StepFrames(2);
    MeterPanelController* meter = MeterPanelController::Instance();
    EXPECT_EQ(meter->meterText->text, "0m");
    EXPECT_FLOAT_EQ(meter->playerIcon->localPosition().y, -500.f);
    MoveTo(player, meter->maxHeight * 3.f);
    StepFrames(2);
    EXPECT_FLOAT_EQ(meter->playerIcon->localPosition().y, 500.f);
}

// Each star icon adds 1 when it arrives, once; a crystal with 3 hits of 2 icons
// pays 6 and is gone 1 s after its third hit; a fourth bullet pays nothing.
TEST_F(SurvivorRunTest, StarsPickedUpRaiseMeteorPartsOnceEach) {
    OpenLevel();
    // Payouts are checked as a difference from this count, so the test does not depend on how many
    // parts the loaded record already holds.
    const int before = data().MeteorParts;
    // One of the crystals the level placed at its points.
    auto* crystal = engine::GameObject::FindObjectOfType<StarController>();
    ASSERT_NE(crystal, nullptr);
    engine::GameObject* go = crystal->gameObject();
    // Health counts hits here, not damage points: each call below passes 25, yet three of them are
    // paid before the crystal is used up, giving 3 * 2 = 6.
    crystal->_maxHealth = crystal->_currentHealth = 3.f;
    crystal->_gainAmountEachOneHit = 2;
    for (int i = 0; i < 4; ++i) crystal->GetDamage(25.f);
    EXPECT_TRUE(crystal->IsDied);
    EXPECT_EQ(data().MeteorParts, before);  // icons still in flight
    // The icons pay on arrival, between 0.85 s and 0.95 s after the hits. The further second shows
    // that nothing is paid twice and gives the crystal time to switch off.
    StepSeconds(0.85);
    EXPECT_EQ(data().MeteorParts, before);
    StepSeconds(0.1);
    EXPECT_EQ(data().MeteorParts, before + 6);
    StepSeconds(1.0);
    EXPECT_EQ(data().MeteorParts, before + 6);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(MeteorBarText::Instance()->meteorText->text, std::to_string(before + 6));
}

// Fractions are cut off, not rounded: 12.7 reads 12 and 0.6 reads 0.
TEST_F(SurvivorRunTest, DamageNumbersShowWholePointsAndGoBack) {
    OpenLevel();
    DummyTarget* t = PlaceTarget(PlayerAt() + engine::Vec3(2.f, 3.f, 0.f));
    struct Case {
        float damage;
        const char* text;
    } const cases[] = {{12.7f, "12"}, {0.6f, "0"}, {40.f, "40"}};
    for (const Case& c : cases) {
        HitTextController::Instance()->SetHitText(c.damage, t->transform());
        engine::Text* shown = nullptr;
        // Each case ends with no children left under the controller, so the active child found
        // here belongs to the current case and not to an earlier number.
        for (engine::Transform* child : HitTextController::Instance()->transform()->children())
            if (child->gameObject()->activeSelf()) shown = child->gameObject()->GetComponent<engine::Text>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text, c.text);
        StepSeconds(1.05);
        EXPECT_EQ(HitTextController::Instance()->transform()->children().size(), 0u) << "back in its pool";
    }
}

// The payout must follow the number of stars asked for, not the number of icons the pool can
// supply, so all 200 count even when the pool runs short.
TEST_F(SurvivorRunTest, AFullIconPoolStillPaysEveryStar) {
    OpenLevel();
    const int before = data().MeteorParts;
    const int many = 200;  // far more than the icon pool holds
    warnings.clear();
    CollectibleController::Instance()->GetStarCollectible(many, player->transform());
    StepSeconds(1.0);
    EXPECT_EQ(data().MeteorParts, before + many);
    warnings.clear();  // the pool's "too small" lines are expected here
}

}  // namespace

namespace {

// The limit is strict: exactly 25 stays hidden and 25.1 shows. The label keeps one decimal and
// drops a trailing zero, so 130.04 becomes 130.
TEST_F(SurvivorRunTest, TheHighScoreMarkerShowsOnlyAbove25Metres) {
    struct Case {
        float best;
        bool shown;
        const char* text;
    } const cases[] = {
        {25.f, false, ""}, {25.1f, true, "High Score 25.1m"}, {130.04f, true, "High Score 130m"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        // Unloading gives each case a fresh record. The best height has to be set after that and
        // before the level opens, because the marker is checked as the opened level left it.
        UnloadConfiguration();
        data().highScore = c.best;
        OpenLevel();
        auto* marker = engine::GameObject::FindObjectOfType<HighScoreController>(true);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->_isPanelOpen, c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(marker->highScoreText->text, c.text);
        // One metre is one world unit, so the panel stands at the record's own height.
        EXPECT_FLOAT_EQ(marker->highScorePanel->transform()->position().y, c.best);
    }
}

TEST_F(SurvivorRunTest, TheMeterTurnsToABossOnceAndMarksDefeatedOnes) {
    // Set before the level opens, so the check mark seen below comes from the saved record. The
    // save data and the indicators share an index: entry 0 is defeated, and Boss_Poison is entry
    // 1.
    data().bossSaveData[0].isDefeated = true;
    OpenLevel();
    MeterPanelController* meter = MeterPanelController::Instance();
    ASSERT_EQ(meter->bossIndicators.size(), 3u);
    EXPECT_TRUE(meter->bossIndicators[0].checkMark->gameObject()->activeSelf());
    EXPECT_FALSE(meter->bossIndicators[1].checkMark->gameObject()->activeSelf());
    meter->SetBossMeter(BossType::Boss_Poison);
    EXPECT_FLOAT_EQ(meter->maxHeight, meter->bossIndicators[1].bossHeight);
    // An arbitrary position works as a tell-tale: if the repeated call placed the image again, it
    // would no longer be at 7, 7, 7.
    meter->bossIndicators[1].image->transform()->SetLocalPosition(engine::Vec3(7.f));
    meter->SetBossMeter(BossType::Boss_Poison);  // the same zone again: nothing
    EXPECT_EQ(meter->bossIndicators[1].image->transform()->localPosition(), engine::Vec3(7.f));
    // A new defeat is written at once.
    meter->ShowBossCheckMark(BossType::Boss_Poison);
    // No frame is stepped after the check mark call, so the defeat has to be saved within the call
    // itself.
    GameData saved;
    SaveManager::LoadData(saved);
    EXPECT_TRUE(saved.bossSaveData[1].isDefeated);
}

}  // namespace
