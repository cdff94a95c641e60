/*
 * Plays the upgrade panel as a player would, by touch, and compares three records of the same
 * purchase: the balance, the saved level and value, and the texts on the row. The fixture replaces
 * the FUEL and INCOME prices before it builds the panel, so the expected numbers don't depend on
 * the shipped configuration. It also listens to two global events, whose results land in members
 * the tests read. A test sets the balance first, opens the panel, waits out the animation and only
 * then taps. The pricing test skips the screen and asks the panel for costs directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "core/PlayerIncrementalData.h"
#include "core/SaveManager.h"
#include "levels/BaseLevelPanels.h"
#include "levels/GameLayers.h"
#include "PanelTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/PlayerUpgradePanelManager.h"

namespace {

// Cost comes before value: Row(250, 25) is priced at 250 and has the value 25.
IncrementalManualSettings Row(float cost, float value) {
    return {"", cost, value};
}

// The fixture owns the event subscriptions; the panel and the player are plain pointers to scene
// objects it never deletes.
class UpgradePanel : public PanelTest {
protected:
    // The base set-up has to run first because it loads the configuration that is then overwritten
    // here. The prices must be in place before the panel is built, so that nothing it shows comes
    // from the shipped ones.
    void SetUp() override {
        PanelTest::SetUp();
        // Known prices: FUEL by a three-row table (100, 250, 400), INCOME by a formula.
        auto* fuel = DataAssets::Get<PlayerIncrementalData>("PlayerIncrementalData_FUEL");
        fuel->settings.IncrementalUseType = IncrementalUseType::MANUAL;
        // The level is the index into this table. At level 0 the row shows 20 now, 25 next and
        // asks 100; buying moves to level 1, which shows 25, then 32.5, and asks 250.
        fuel->settings.IncrementalManualSettings = {Row(100, 20), Row(250, 25), Row(400, 32.5f)};
        auto* income = DataAssets::Get<PlayerIncrementalData>("PlayerIncrementalData_INCOME");
        income->settings.IncrementalUseType = IncrementalUseType::AUTO;
        // Clearing the settings first leaves only the fields set below in effect. They give a cost
        // of 100 + 50 * level and a value of 5 + level, so level 1 costs 150 and goes from 6 to 7.
        income->settings.IncrementalAutoSettings = {};
        income->settings.IncrementalAutoSettings.CostIncreaseType = IncreaseType::LINEAR;
        income->settings.IncrementalAutoSettings.BaseCost = 100;
        income->settings.IncrementalAutoSettings.CostIncreaseValue = 50;
        income->settings.IncrementalAutoSettings.ValueIncreaseType = IncreaseType::LINEAR;
        income->settings.IncrementalAutoSettings.BaseValue = 5;
        income->settings.IncrementalAutoSettings.ValueIncreaseAmount = 1;

        player = engine::GameObject::Create("Player");
        player->SetLayer(GameLayers::Player);
        panels = BaseLevelPanels::Build(player->transform());
        panel = panels.upgradePanel;
        // The events keep a pointer to this fixture, so each Add here needs its Remove in
        // TearDown.
        EventManager::OnSetPlayerMovement.Add(this, &UpgradePanel::OnMovement);
        EventManager::OnCheckTriggerAreaFeedbackTweenCanPlay.Add(this, &UpgradePanel::OnFeedbackCheck);
        StepFrames(2);
    }
    // The listeners go before the base tear-down. The test framework destroys the fixture after
    // each test, and an event raised later would otherwise call into a dead object.
    void TearDown() override {
        EventManager::OnSetPlayerMovement.Remove(this, &UpgradePanel::OnMovement);
        EventManager::OnCheckTriggerAreaFeedbackTweenCanPlay.Remove(this, &UpgradePanel::OnFeedbackCheck);
        PanelTest::TearDown();
    }
    // Holds just the latest request: opening the panel sends true, closing it sends false.
    void OnMovement(bool isStop) { movementStopped = isStop; }
    // Counts instead of setting a flag, so a test can tell one event per purchase from two.
    void OnFeedbackCheck() { ++feedbackChecks; }

    // Waits until the card has reached full size. After 0.1 seconds it is still growing, and a tap
    // aims at where the button's centre is on screen at that moment.
    void Open() {
        panel->OpenPlayerUpgradePanel();
        StepSeconds(0.4);
    }
    // Dereferences the lookup unchecked, so the type must have a row on the panel.
    IncrementalReferenceSettings& Ref(PlayerIncrementalType t) { return *panel->FindReference(t); }
    engine::Button* BuyButton(PlayerIncrementalType t) { return Ref(t).IncrementalButton.Get(); }
    // Joins the current value, the next value and the price into one string, such as "20 sec > 25
    // sec @ 100", so that one comparison covers the whole row.
    std::string Texts(PlayerIncrementalType t) {
        auto& r = Ref(t);
        return r.IncrementalDefaultValueText->text + " > " + r.IncrementalNextLevelValueText->text + " @ " +
               r.IncrementalButtonCostText->text;
    }
    // Reads the game data and not the panel, which proves that a purchase went further than the
    // display.
    int Level(PlayerIncrementalType t) { return data().FindIncremental(t)->PlayerIncrementalLevel; }

    engine::GameObject* player = nullptr;
    BaseLevelPanels panels;
    PlayerUpgradePanelManager* panel = nullptr;
    bool movementStopped = false;
    int feedbackChecks = 0;
};

// One purchase from level 0: 1000 - 100 leaves 900, and the row moves on to the second table
// entry.
TEST_F(UpgradePanel, BuyingThroughTheButtonTakesThePriceAndRaisesTheLevel) {
    SetMoney(1000.f);
    Open();
    EXPECT_TRUE(movementStopped);
    EXPECT_EQ(Texts(PlayerIncrementalType::FUEL), "20 sec > 25 sec @ 100");
    Tap(BuyButton(PlayerIncrementalType::FUEL));
    EXPECT_EQ(Level(PlayerIncrementalType::FUEL), 1);
    EXPECT_FLOAT_EQ(Money(), 900.f);
    // The value is stored beside the level, so both have to change in the same purchase.
    EXPECT_FLOAT_EQ(data().FindIncremental(PlayerIncrementalType::FUEL)->Value, 25.f);
    EXPECT_EQ(Texts(PlayerIncrementalType::FUEL), "25 sec > 32.5 sec @ 250");
    // A successful purchase gives exactly one vibration and one feedback event.
    EXPECT_EQ(haptics.played.size(), 1u);
    EXPECT_EQ(feedbackChecks, 1);
    // The purchase reaches the save file with the balance at the next save event.
    ASSERT_TRUE(SaveManager::SaveData(data()));
    const std::string saved = ReadText(SaveFile());
    // The search text spans three neighbouring fields, so it also depends on their order and on
    // the file having no spaces between them.
    EXPECT_NE(saved.find("\"EnumName\":\"FUEL\",\"PlayerIncrementalType\":0,\"PlayerIncrementalLevel\":1"),
              std::string::npos);
    EXPECT_NE(saved.find("\"money\":900"), std::string::npos);
}

// The balance is one short of the price of 100.
TEST_F(UpgradePanel, TooLittleMoneyGreysTheButtonAndBuysNothing) {
    SetMoney(99.f);
    Open();
    EXPECT_FALSE(BuyButton(PlayerIncrementalType::FUEL)->IsInteractable());
    // The tap is sent even though the button is disabled, to show that the press itself is refused
    // and not just drawn grey.
    Tap(BuyButton(PlayerIncrementalType::FUEL));
    EXPECT_EQ(Level(PlayerIncrementalType::FUEL), 0);
    EXPECT_FLOAT_EQ(Money(), 99.f);
    EXPECT_EQ(Texts(PlayerIncrementalType::FUEL), "20 sec > 25 sec @ 100");
    EXPECT_TRUE(haptics.played.empty());
}

// The boundary case: a balance equal to the price is enough. Afterwards FUEL asks 250 and INCOME
// 100, both out of reach with 0.
TEST_F(UpgradePanel, ExactBalanceBuysAndLeavesNothing) {
    SetMoney(100.f);
    Open();
    ASSERT_TRUE(BuyButton(PlayerIncrementalType::FUEL)->IsInteractable());
    Tap(BuyButton(PlayerIncrementalType::FUEL));
    EXPECT_EQ(Level(PlayerIncrementalType::FUEL), 1);
    EXPECT_FLOAT_EQ(Money(), 0.f);
    // Nothing else is affordable now.
    for (PlayerIncrementalType t : {PlayerIncrementalType::FUEL, PlayerIncrementalType::INCOME})
        EXPECT_FALSE(BuyButton(t)->IsInteractable()) << EnumName(t);
}

TEST_F(UpgradePanel, LastTableRowRepeatsForEverAndIncomeChangesNoLooks) {
    // Level 5 lies beyond the three rows. It is set before opening so that the texts are made from
    // it.
    data().FindIncremental(PlayerIncrementalType::FUEL)->PlayerIncrementalLevel = 5;
    SetMoney(10000.f);
    Open();
    // Past the table a MANUAL upgrade keeps the last row's price and value.
    EXPECT_EQ(Texts(PlayerIncrementalType::FUEL), "32.5 sec > 32.5 sec @ 400");
    Tap(BuyButton(PlayerIncrementalType::FUEL));
    EXPECT_FLOAT_EQ(Money(), 9600.f);
    EXPECT_EQ(feedbackChecks, 1);
    // INCOME at level 0 costs its base of 100, which takes 9600 to 9500, and the event count stays
    // at the 1 that FUEL left.
    Tap(BuyButton(PlayerIncrementalType::INCOME));
    EXPECT_EQ(Level(PlayerIncrementalType::INCOME), 1);
    EXPECT_FLOAT_EQ(Money(), 9500.f);
    EXPECT_EQ(feedbackChecks, 1) << "INCOME raises no feedback event";
    EXPECT_EQ(Texts(PlayerIncrementalType::INCOME), "6 > 7 @ 150");
}

// A close request must win over an opening that is still running; if the opening went on, the card
// would grow back after the close.
TEST_F(UpgradePanel, CloseDuringTheOpeningEndsClosedAtScaleZero) {
    engine::GameObject* card = panel->playerUpgradePanelTransform.Get();
    engine::GameObject* uiCamera = panel->UICamera.Get();
    ASSERT_NE(uiCamera, nullptr);
    EXPECT_FALSE(uiCamera->activeSelf()) << "the model camera is off while the panel is closed";
    panel->OpenPlayerUpgradePanel();
    EXPECT_TRUE(uiCamera->activeSelf());
    // Stops partway through the opening. The wide bounds below ask only that the scale is neither
    // at its start nor at its end.
    StepSeconds(0.1);
    const float midway = card->transform()->localScale().x;
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 0.95f);
    panel->ClosePlayerUpgradePanel();
    // Movement is released and the backdrop goes as soon as close is called, while the card and
    // its camera are checked only after the shrinking has had time to finish.
    EXPECT_FALSE(movementStopped);
    EXPECT_FALSE(panel->playerUpgradePanelCloserPanel->activeSelf());
    StepSeconds(0.5);
    EXPECT_FALSE(panel->isPanelOpen);
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 0.f);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_FALSE(uiCamera->activeSelf());
    // Opening again works from there, and a second open while open changes nothing.
    Open();
    // If this call restarted the animation or toggled the panel, the scale would not end at 1.
    panel->OpenPlayerUpgradePanel();
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 1.f);
}

TEST_F(UpgradePanel, TappingTheBackdropCloses) {
    Open();
    ASSERT_TRUE(panel->isPanelOpen);
    // A corner of the dim backdrop, away from the card.
    auto& input = *engine::InputSystem::Current();
    // Tap always presses the centre of an element, so this press is pushed by hand, again with
    // down and up in separate frames.
    input.PushTouchDown(0, engine::Vec2(20.f, 20.f));
    StepFrames(1);
    input.PushTouchUp(0, engine::Vec2(20.f, 20.f));
    StepFrames(1);
    EXPECT_FALSE(panel->isPanelOpen);
    // The open flag has already fallen on release; the card needs this time to shrink before it is
    // switched off.
    StepSeconds(0.4);
    EXPECT_FALSE(panel->playerUpgradePanelTransform->activeSelf());
}

// Costs and values of the three ways an upgrade is priced, at levels 0..n.
struct PriceCase {
    // Printed with the level when a cost is wrong, since all cases share one check.
    const char* name;
    IncrementalUseType use;
    IncreaseType increase;
    int rows;  // manual rows: cost 10 * (row + 1), value row + 1
    // The index is the level, so the length of this list decides how many levels are tried.
    std::vector<float> costs;
};

TEST_F(UpgradePanel, PricesFollowTableFormulaOrBoth) {
    // The linear case adds 50 per level. The percent case compounds: 100, 110, then 110 * 1.1 =
    // 121. With both, levels 0 and 1 use the rows, and level 2 uses the formula with the full
    // level, 100 + 50 * 2 = 200, not a count restarted after the table. An unknown type gives -1.
    const PriceCase cases[] = {
        {"auto linear", IncrementalUseType::AUTO, IncreaseType::LINEAR, 0, {100, 150, 200}},
        {"auto percent", IncrementalUseType::AUTO, IncreaseType::PERCENTILE, 0, {100, 110, 121}},
        {"both: rows then formula at L", IncrementalUseType::BOTH, IncreaseType::LINEAR, 2, {10, 20, 200}},
        {"manual: last row for ever",
         IncrementalUseType::MANUAL,
         IncreaseType::LINEAR,
         3,
         {10, 20, 30, 30, 30, 30}},
        {"unknown use type", static_cast<IncrementalUseType>(7), IncreaseType::LINEAR, 2, {-1, -1}},
        {"unknown increase type", IncrementalUseType::AUTO, static_cast<IncreaseType>(9), 0, {-1}},
    };
    auto* armor = DataAssets::Get<PlayerIncrementalData>("PlayerIncrementalData_ARMOR");
    for (const PriceCase& c : cases) {
        // A new object for each case keeps the rows of one case from leaking into the next.
        PlayerIncrementalSettings s;
        s.IncrementalUseType = c.use;
        s.IncrementalAutoSettings.CostIncreaseType = c.increase;
        s.IncrementalAutoSettings.BaseCost = 100;
        // The same field is a percentage for PERCENTILE and an amount of money for LINEAR.
        s.IncrementalAutoSettings.CostIncreaseValue = c.increase == IncreaseType::PERCENTILE ? 10.f : 50.f;
        for (int r = 0; r < c.rows; ++r) s.IncrementalManualSettings.push_back(Row(10.f * (r + 1), r + 1.f));
        armor->settings = s;
        for (size_t level = 0; level < c.costs.size(); ++level) {
            data().FindIncremental(PlayerIncrementalType::ARMOR)->PlayerIncrementalLevel =
                static_cast<int>(level);
            EXPECT_NEAR(panel->CalculateCostValue(c.use, PlayerIncrementalType::ARMOR, false), c.costs[level],
                        1e-3f)
                << c.name << " at level " << level;
        }
    }
    // A broken price is never affordable (and so never pays the player).
    SetMoney(1000.f);
    // The last case leaves ARMOR at level 0 with a price of -1. A bare comparison of 1000 with -1
    // would call that affordable, and paying it would add money.
    EXPECT_FALSE(panel->CheckEnoughMoney(PlayerIncrementalType::ARMOR));
}

}  // namespace
