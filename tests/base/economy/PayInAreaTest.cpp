#include <gtest/gtest.h>

#include <cmath>

#include "EconomyFixture.h"
#include "base/economy/MiningAreaInfoController.h"
#include "base/economy/MiningUnlockTriggerController.h"
#include "base/economy/MiningUpgradeTriggerArea.h"
#include "core/EventManager.h"
#include "core/SaveManager.h"
#include "levels/BaseLevelLayout.h"
#include "levels/EconomyLedger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using vantro::MoneyKit::Money;

namespace {

class PayIn : public EconomyTest {
protected:
    MiningUnlockTriggerController* Unlock(MiningAreaType type) {
        std::vector<MiningUnlockTriggerController*> all;
        engine::GameObject::FindObjectsOfType(all, true);
        for (auto* u : all)
            if (u->miningAreaType == type) return u;
        return nullptr;
    }
    MiningUpgradeTriggerArea* Upgrade() {
        return engine::GameObject::FindObjectOfType<MiningUpgradeTriggerArea>(true);
    }
    float AreaCost(MiningAreaType type) {
        for (const auto& a : BaseLevelLayout::For(PlanetType::PLANET_1).miningAreas)
            if (a.MiningAreaType == type) return a.areaCost;
        return 0.f;
    }
    // The record's view of the money, after the pads stored their paid amounts.
    double Ledger() {
        EventManager::OnSaveLockedMiningAreaPaidCost.Raise();
        return EconomyLedger::Total(data());
    }
    bool AreaOpen(MiningAreaType type) { return control(type).isAreaUnlocked; }
};

// Enter, leave half way, jump (save), reload, come back: the price is paid
// exactly once in total and no money appears or vanishes on the way.
TEST_F(PayIn, PartialPaymentSurvivesLeavingSavingAndReloading) {
    SetWorkers(1);
    data().money = 1000.f;
    Load();
    const float price = AreaCost(MiningAreaType::AREA_2);
    ASSERT_GT(price, 0.f);
    const double total = Ledger();

    auto* pad = Unlock(MiningAreaType::AREA_2);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->costText->text, std::to_string(static_cast<int>(price)));
    PutPlayerAt(pad->transform());
    // One second before the money starts to move, then half of the three seconds.
    StepSeconds(1.0 + pad->transactionDuration * 0.5);
    EXPECT_TRUE(pad->IsPaying());
    EXPECT_EQ(data().money, 1000.f) << "the wallet moves only when the payment ends";
    PutPlayerAtTheTop();
    StepFrames(3);
    EXPECT_FALSE(pad->IsPaying());
    const float paid = pad->currentValue;
    EXPECT_NEAR(paid, price * 0.5f, price * 0.06f);
    EXPECT_NEAR(pad->fillImage->fillAmount, paid / price, 1e-4f);
    EXPECT_EQ(data().money, std::trunc(data().money)) << "the wallet holds whole money";
    EXPECT_NEAR(Ledger(), total, 1e-3);

    // The jump into space stores the paid amount; the save is written; the game restarts.
    manager->WhenLevelTransition();
    EventManager::OnSaveLockedMiningAreaPaidCost.Raise();
    ASSERT_TRUE(SaveManager::SaveData(data()));
    UnloadConfiguration();
    SaveManager::LoadData(data());
    EXPECT_NEAR(control(MiningAreaType::AREA_2).CurrentPaidValue, paid, 1e-3f);
    EXPECT_NEAR(EconomyLedger::Total(data()), total, 1e-3);

    Load();
    pad = Unlock(MiningAreaType::AREA_2);
    ASSERT_NE(pad, nullptr);
    EXPECT_NEAR(pad->fillImage->fillAmount, paid / price, 1e-4f);
    PutPlayerAt(pad->transform());
    StepSeconds(1.0 + pad->transactionDuration + 0.2);
    EXPECT_TRUE(AreaOpen(MiningAreaType::AREA_2));
    EXPECT_FALSE(pad->transform()->parent()->gameObject()->activeSelf()) << "the pad goes once paid";
    EXPECT_EQ(data().money, 1000.f - price);
    EXPECT_NEAR(Ledger(), total, 1e-3);
    EXPECT_EQ(haptics.played.size(), 1u);
    // The mine shows up and the workers spread over both areas.
    EXPECT_EQ(manager->MiningGainMultiplier(), 1 + 1 + 2);
}

// A full payment from a wallet with a fraction, or one large enough that float
// steps leave it a few ulps off a whole amount: the pad takes its price and the
// rest stays in the wallet to the cent.
TEST_F(PayIn, FullPaymentKeepsEveryCentOfTheWallet) {
    for (const float wallet : {1000.5f, 9361.f, 12345.75f}) {
        SCOPED_TRACE(wallet);
        UnloadConfiguration();  // a fresh record from the shipped defaults
        SetWorkers(1);
        data().money = wallet;
        Load();
        const float price = AreaCost(MiningAreaType::AREA_2);
        const double total = Ledger();
        auto* pad = Unlock(MiningAreaType::AREA_2);
        ASSERT_NE(pad, nullptr);
        PutPlayerAt(pad->transform());
        StepSeconds(1.0 + pad->transactionDuration + 0.2);
        ASSERT_TRUE(AreaOpen(MiningAreaType::AREA_2));
        EXPECT_NEAR(data().money, wallet - price, 0.01f);
        EXPECT_NEAR(Ledger(), total, 0.01);
    }
}

// Not enough money: the gauge stops where the money ran out; nothing is created.
TEST_F(PayIn, ShortWalletPaysWhatItHasAndKeepsTheRest) {
    SetWorkers(1);
    data().money = 40.5f;  // a fraction the whole-number wallet cannot keep
    Load();
    const double total = Ledger();
    auto* pad = Unlock(MiningAreaType::AREA_3);
    ASSERT_NE(pad, nullptr);
    PutPlayerAt(pad->transform());
    StepSeconds(1.0 + pad->transactionDuration + 0.5);
    EXPECT_EQ(data().money, 0.f);
    EXPECT_NEAR(pad->currentValue, 40.5f, 1e-3f);
    EXPECT_FALSE(AreaOpen(MiningAreaType::AREA_3));
    EXPECT_NEAR(Ledger(), total, 1e-3);
    // Standing on with an empty wallet starts nothing new.
    PutPlayerAtTheTop();
    StepFrames(3);
    PutPlayerAt(pad->transform());
    StepSeconds(2.0);
    EXPECT_FALSE(pad->IsPaying());
    EXPECT_NEAR(Ledger(), total, 1e-3);
}

TEST_F(PayIn, NobodyRescuedHidesThePadsAndTheLockedMineExplains) {
    SetWorkers(0);
    data().money = 1000.f;
    Load();
    auto* pad = Unlock(MiningAreaType::AREA_2);
    ASSERT_NE(pad, nullptr);
    EXPECT_FALSE(pad->gameObject()->activeInHierarchy());
    auto* info = MiningAreaInfoController::Instance();
    EXPECT_FALSE(info->isOpenInfoPanel);
    engine::Transform* lockedMine = Find("Spots/Spot_MiningArea_2/LockedMine");
    ASSERT_NE(lockedMine, nullptr);
    PutPlayerAt(lockedMine);
    StepFrames(5);
    EXPECT_TRUE(info->isOpenInfoPanel);
    EXPECT_TRUE(info->infoChildTransform->gameObject()->activeSelf());
    PutPlayerAtTheTop();
    StepSeconds(0.5);
    EXPECT_FALSE(info->isOpenInfoPanel);
    EXPECT_FALSE(info->infoChildTransform->gameObject()->activeSelf());
    EXPECT_EQ(data().money, 1000.f);
}

TEST_F(PayIn, AnOpenAreaShowsItsMineAndHidesItsPadAtLoad) {
    SetWorkers(1);
    control(MiningAreaType::AREA_3).isAreaUnlocked = true;
    Load();
    EXPECT_TRUE(Find("Spots/Spot_MiningArea_3/MiningArea")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Find("Spots/Spot_MiningArea_2/MiningArea")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Unlock(MiningAreaType::AREA_3)->gameObject()->activeInHierarchy());
    StepFrames(2);
    EXPECT_FALSE(Find("Spots/Spot_MiningArea_3/LockedMine")->gameObject()->activeSelf());
}

// The upgrade pad raises the level one purchase at a time, then shows MAX and takes nothing more.
TEST_F(PayIn, UpgradePadRisesLevelByLevelToMax) {
    SetWorkers(1);
    data().money = 100000.f;
    Load();
    const double total = Ledger();
    auto* pad = Upgrade();
    ASSERT_NE(pad, nullptr);
    const int levels = static_cast<int>(miningData().MininAreaDataVariables.size());
    ASSERT_GE(levels, 2);
    for (int level = 0; level < levels - 1; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(pad->levelInfoText->text, "LEVEL " + std::to_string(level + 1) + " MINING AREA");
        const int price =
            static_cast<int>(miningData().MininAreaDataVariables[static_cast<std::size_t>(level)].Cost);
        EXPECT_EQ(pad->costText->text, std::to_string(price));
        const float before = data().money;
        PutPlayerAt(pad->transform());
        StepSeconds(1.0 + pad->transactionDuration + 0.2);
        EXPECT_EQ(mine().MiningAreaLevel, level + 1);
        EXPECT_EQ(data().money, before - static_cast<float>(price));
        EXPECT_EQ(pad->fillImage->fillAmount, level + 1 == levels - 1 ? 1.f : 0.f);
        EXPECT_NEAR(manager->Capacity,
                    miningData().MininAreaDataVariables[static_cast<std::size_t>(level + 1)].Capacity, 1e-6f);
        PutPlayerAtTheTop();
        StepFrames(3);
        EXPECT_NEAR(Ledger(), total, 1e-2);
    }
    EXPECT_EQ(pad->costText->text, "MAX");
    const float before = data().money;
    PutPlayerAt(pad->transform());
    StepSeconds(5.0);
    EXPECT_EQ(data().money, before) << "the last level takes no money";
    EXPECT_EQ(mine().MiningAreaLevel, levels - 1);
}

// Money paid into the upgrade pad survives a trip into space (not only a quit).
TEST_F(PayIn, UpgradePartialPaymentSurvivesASceneChange) {
    SetWorkers(1);
    data().money = 5000.f;
    Load();
    const double total = Ledger();
    auto* pad = Upgrade();
    PutPlayerAt(pad->transform());
    StepSeconds(1.0 + pad->transactionDuration * 0.5);
    PutPlayerAtTheTop();
    StepFrames(3);
    const float paid = pad->currentValue;
    EXPECT_GT(paid, 0.f);
    ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
    StepFrames(2);
    EXPECT_NEAR(mine().CurrentValue, paid, 1e-3f);
    EXPECT_NEAR(Upgrade()->currentValue, paid, 1e-3f);
    EXPECT_NEAR(EconomyLedger::Total(data()), total, 1e-3);
}

// A damaged save: unreadable paid amounts and levels give a log line and a working pad.
TEST_F(PayIn, DamagedSaveValuesAreLoggedAndMadeSafe) {
    SetWorkers(1);
    control(MiningAreaType::AREA_2).CurrentPaidValue = -50.f;
    mine().MiningAreaLevel = 99;
    mine().TotalMiningPiece = std::nan("");
    Load();
    EXPECT_EQ(Unlock(MiningAreaType::AREA_2)->currentValue, 0.f);
    const int last = static_cast<int>(miningData().MininAreaDataVariables.size()) - 1;
    EXPECT_EQ(mine().MiningAreaLevel, last);
    EXPECT_EQ(Upgrade()->costText->text, "MAX");
    EXPECT_GE(manager->TotalMiningPiece(), 0.0);
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
