/*
 * Checks the weapon panel from a tap to its effects: the balance, the saved weapon record, the
 * texts and bars, and the configuration record the survivor player reads. The fixture gives the
 * first two weapons short upgrade tables with known prices, then builds the panel. A weapon's row
 * on the panel and its saved record share one index, which the helpers rely on. Upgrades,
 * unlocking and equipping go through real taps on an opened panel, while the animation and
 * attention tests call the panel directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "core/WeaponData.h"
#include "levels/BaseLevelPanels.h"
#include "PanelTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PlayerWeaponPanelManager.h"

namespace {

// The cost belongs to leaving a row, not to reaching it: it is the price of the upgrade to the
// next row.
WeaponUpgrades Up(float damage, float rate, float range, float cost) {
    return {damage, rate, range, cost};
}

// The fixture keeps prices small and distinct, so each balance in a test points to one purchase.
class WeaponPanel : public PanelTest {
protected:
    // Weapon 0 (owned): three rows costing 100 and 200. Weapon 1 (locked): doubled shots.
    void SetUp() override {
        PanelTest::SetUp();
        auto* first = DataAssets::Get<WeaponData>("WeaponData_STAR_BLASTER");
        // Levels count from 1, so level 2 means the second row with damage 12. The 0 in the last
        // row is never charged, because the button there reads MAX.
        first->weaponUpgrades = {Up(10, 0.5f, 14, 100), Up(12, 0.35f, 15, 200), Up(15, 0.3f, 16, 0)};
        auto* second = DataAssets::Get<WeaponData>("WeaponData_NEBULA_CANNON");
        // Doubles the damage shown on the panel, 20 to 40, while the weapon's own damage stays 20.
        second->isMultiple = true;
        second->unlockCost = 300;
        second->weaponUpgrades = {Up(20, 0.8f, 12, 150), Up(25, 0.7f, 13, 0)};
        player = engine::GameObject::Create("Player");
        // Only the panel pointer is kept from the returned struct; the panel itself lives on in
        // the scene.
        panel = BaseLevelPanels::Build(player->transform()).weaponPanel;
        StepFrames(2);
    }
    // The wait lets the card reach full size before a test taps on it.
    void Open() {
        panel->OpenPlayerWeaponUpgradePanel();
        StepSeconds(0.4);
    }
    // Unchecked index, which must be that of a weapon with a row on the panel.
    WeaponUIStruct& Row(int i) { return panel->weaponUIStructs[static_cast<size_t>(i)]; }
    ::WeaponsSettings& Saved(int i) { return data().WeaponsSettings[static_cast<size_t>(i)]; }
    // What the survivor player reads: the selected weapon's configuration record.
    const WeaponData& Active() { return *Saved(static_cast<int>(data().PlayerActiveWeapon)).weaponData; }

    engine::GameObject* player = nullptr;
    PlayerWeaponPanelManager* panel = nullptr;
};

// Two upgrades take 1000 to 900 and then to 700, and bring the weapon to its last row.
TEST_F(WeaponPanel, UpgradesStepByStepToMaxSavingEachTime) {
    SetMoney(1000.f);
    Open();
    EXPECT_EQ(Row(0).UpgradeButtonText->text, "100");
    // The gain is 0.5 - 0.35. The fire rate number falls with an upgrade, yet the difference is
    // shown as a plus.
    EXPECT_EQ(Row(0).FireRateSecondValueText->text, "+0.15");
    EXPECT_FLOAT_EQ(Row(0).FireRateGreenFillImage->fillAmount, 0.5f);
    EXPECT_EQ(Row(0).FireRangeSecondValueText->text, "+1");

    Tap(Row(0).UpgradeButton.Get());
    EXPECT_EQ(Saved(0).level, 2);
    EXPECT_FLOAT_EQ(Money(), 900.f);
    EXPECT_EQ(Row(0).UpgradeButtonText->text, "200");
    EXPECT_EQ(Row(0).DamageFirstValueText->text, "12");
    // The file is read straight after the tap with no save call in between.
    EXPECT_NE(
        ReadText(SaveFile()).find("\"weaponName\":\"STAR_BLASTER\",\"weaponType\":0,\"index\":0,\"level\":2"),
        std::string::npos)
        << "a weapon upgrade is saved at once";
    // The upgrade also writes the new row's figures into the weapon's configuration record, which
    // is where this reads them.
    EXPECT_FLOAT_EQ(Active().damage, 12.f);

    Tap(Row(0).UpgradeButton.Get());
    EXPECT_EQ(Saved(0).level, 3);
    EXPECT_FLOAT_EQ(Money(), 700.f);
    EXPECT_EQ(Row(0).UpgradeButtonText->text, "MAX");
    EXPECT_EQ(Row(0).DamageMaxText->text, "15");
    EXPECT_FALSE(Row(0).UpgradeButton->IsInteractable());
    // The tap goes to a disabled button on purpose, and the balance must stay at 700.
    Tap(Row(0).UpgradeButton.Get());
    EXPECT_FLOAT_EQ(Money(), 700.f) << "nothing is paid at the maximum";
    EXPECT_FLOAT_EQ(Active().damage, 15.f);
    EXPECT_FLOAT_EQ(Active().fireRate, 0.3f);
    EXPECT_FLOAT_EQ(Active().range, 16.f);
}

TEST_F(WeaponPanel, BuyingWithExactMoneyEquipsTheWeaponTheSurvivorReads) {
    // One short of the unlock price of 300.
    SetMoney(299.f);
    Open();
    EXPECT_FALSE(Row(1).UnlockButton->IsInteractable());
    EXPECT_EQ(Row(1).UnlockButtonText->text, "300");
    // Doubled shots: the damage figure and its bar count both.
    EXPECT_EQ(Row(1).DamageFirstValueText->text, "40");
    EXPECT_FLOAT_EQ(Row(1).DamageGreenFillImage->fillAmount, 0.4f);
    // A locked weapon cannot be equipped by tapping its card.
    Tap(Row(1).weaponParentTransform->gameObject()->GetComponent<engine::Button>());
    EXPECT_EQ(data().PlayerActiveWeapon, WeaponType::STAR_BLASTER);

    SetMoney(300.f);
    // The balance has changed from outside while the panel is open, so the buttons are told to
    // check it again before the tap.
    panel->CheckButtonsInteractableByMoney();
    StepFrames(1);
    Tap(Row(1).UnlockButton.Get());
    EXPECT_TRUE(Saved(1).isUnlocked);
    EXPECT_FLOAT_EQ(Money(), 0.f);
    // Unlocking equips the weapon in the same tap; no second tap on its card is needed.
    EXPECT_EQ(data().PlayerActiveWeapon, WeaponType::NEBULA_CANNON);
    EXPECT_TRUE(Row(1).SelectedObject->activeSelf());
    EXPECT_FALSE(Row(0).SelectedObject->activeSelf());
    EXPECT_FALSE(Row(1).UpgradeButton->IsInteractable()) << "its 150 cannot be paid from 0";
    // The record holds the damage of a single shot, not the doubled 40 that the row shows.
    EXPECT_FLOAT_EQ(Active().damage, 20.f);
    EXPECT_FLOAT_EQ(Active().fireRate, 0.8f);

    // Back to the first weapon by tapping its card.
    Tap(Row(0).weaponParentTransform->gameObject()->GetComponent<engine::Button>());
    // An owned weapon is equipped by its card, and the record read by the survivor changes with
    // it.
    EXPECT_EQ(data().PlayerActiveWeapon, WeaponType::STAR_BLASTER);
    EXPECT_FLOAT_EQ(Active().damage, 10.f);
}

// This panel drops a request made while it is moving, unlike the upgrade panel, where a close
// during the opening takes effect.
TEST_F(WeaponPanel, RequestsDuringAnAnimationAreIgnored) {
    engine::GameObject* card = panel->playerWeaponUpgradePanel.Get();
    panel->OpenPlayerWeaponUpgradePanel();
    StepSeconds(0.1);
    panel->ClosePlayerWeaponUpgradePanel();  // ignored: still opening
    // Together with the 0.1 seconds before, this completes the opening. Had the close been
    // accepted, the card would be gone by now.
    StepSeconds(0.3);
    EXPECT_TRUE(panel->IsPanelOpen);
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 1.f);
    panel->ClosePlayerWeaponUpgradePanel();
    StepSeconds(0.1);
    panel->OpenPlayerWeaponUpgradePanel();  // ignored: still closing
    // The closing runs to its end, and the dropped open request is not carried out afterwards
    // either.
    StepSeconds(0.3);
    EXPECT_FALSE(panel->IsPanelOpen);
    EXPECT_FALSE(card->activeSelf());
}

// The panel is never opened here, so the check works from the data alone. The first weapon's next
// upgrade costs 100: 99 is one short and 100 is enough, with the second weapon's 300 out of reach
// both times.
TEST_F(WeaponPanel, AttentionCheckCountsAffordableBuysAndUpgrades) {
    SetMoney(99.f);
    EXPECT_FALSE(panel->CheckAreThereAnyBoughtWeapon());
    SetMoney(100.f);
    EXPECT_TRUE(panel->CheckAreThereAnyBoughtWeapon());
    EXPECT_TRUE(panel->AreCanBeBoughtAnyWeapon());
}

}  // namespace
