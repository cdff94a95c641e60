/*
 * Sells mining levels one after another, using the inherited payment routine for the money. The
 * level lives in the planet's record; areaLevel is a copy that SetLevelTextValue refreshes and
 * IsAtLastLevel relies on. Start restores the part-paid amount, Complete buys the level and resets
 * the pad for the next price, and the save event, OnDisable and quitting write the amount back.
 */
#include "base/economy/MiningUpgradeTriggerArea.h"

#include <cmath>

#include "base/economy/MineAreaManager.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/MiningAreaData.h"
#include "core/TAGS.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/GameSounds.h"

namespace {

GameDataMineSettings* Mine() {
    ::GameData& data = *vantro::GlobalData::GameData();
    return data.FindMineSettings(data.ActivePlanet);
}

}  // namespace

// With 5 table entries the last level is 4: 4 > 3 holds, 3 > 3 does not. A missing or empty table
// also counts as the last level, so nothing can be bought without data.
bool MiningUpgradeTriggerArea::IsAtLastLevel() const {
    const int levels = miningAreaData ? static_cast<int>(miningAreaData->MininAreaDataVariables.size()) : 0;
    return areaLevel > levels - 2;
}

void MiningUpgradeTriggerArea::SetAreaCost() {
    areaCost = 0.f;
    if (miningAreaData && !miningAreaData->MininAreaDataVariables.empty()) {
        const int last = static_cast<int>(miningAreaData->MininAreaDataVariables.size()) - 1;
        const GameDataMineSettings* mine = Mine();
        // The level comes straight from the record, not from areaLevel, so the price is right even
        // before the level text is refreshed. The clamp keeps a level outside the table on its
        // first or last entry.
        const int level = std::clamp(mine ? mine->MiningAreaLevel : 0, 0, last);
        areaCost = miningAreaData->MininAreaDataVariables[static_cast<std::size_t>(level)].Cost;
    }
    cost = static_cast<std::int32_t>(std::trunc(areaCost));
}

void MiningUpgradeTriggerArea::SetLevelTextValue() {
    const GameDataMineSettings* mine = Mine();
    areaLevel = mine ? mine->MiningAreaLevel : 0;
    if (engine::Text* t = levelInfoText.Get())
        t->text = "LEVEL " + std::to_string(areaLevel + 1) + " MINING AREA";
}

// The payment routine calls this override too, so the remaining price counts down during payment
// but never replaces "MAX" at the last level.
void MiningUpgradeTriggerArea::SetCostTextValue() {
    if (IsAtLastLevel()) {
        costTextValue = 0.f;
        if (engine::Text* t = costText.Get()) t->text = "MAX";
        return;
    }
    MiningPaymentArea::SetCostTextValue();
}

void MiningUpgradeTriggerArea::Start() {
    created_ = true;
    SetAreaCost();
    const GameDataMineSettings* mine = Mine();
    float paid = mine ? mine->CurrentValue : 0.f;
    if (!std::isfinite(paid) || paid < 0.f) {
        engine::Log::Error("MiningUpgradeTriggerArea: paid amount {} is unreadable; 0 is used", paid);
        paid = 0.f;
    }
    currentValue = paid;
    SetGauge(cost > 0 ? currentValue / static_cast<float>(cost) : 0.f);
    // This sets areaLevel, which the two steps below read through IsAtLastLevel, so it has to come
    // first.
    SetLevelTextValue();
    SetCostTextValue();
    if (IsAtLastLevel()) SetGauge(1.f);
}

void MiningUpgradeTriggerArea::OnEnable() {
    EventManager::OnSaveLockedMiningAreaPaidCost.Add<&MiningUpgradeTriggerArea::SavePaidValue>(this);
}

void MiningUpgradeTriggerArea::OnDisable() {
    EventManager::OnSaveLockedMiningAreaPaidCost.Remove<&MiningUpgradeTriggerArea::SavePaidValue>(this);
    if (IsPaying()) {
        CancelPayment();
        SetMoneyValues();
    }
    // Kept on every unload too, not only at quit: money paid in before a trip
    // into space would otherwise be gone when the player comes back.
    SavePaidValue();
}

void MiningUpgradeTriggerArea::OnApplicationQuit() {
    SavePaidValue();
}

void MiningUpgradeTriggerArea::SavePaidValue() {
    // Before Start, currentValue is still the default 0 and would overwrite the amount kept in the
    // record.
    if (!created_) return;
    if (GameDataMineSettings* mine = Mine()) mine->CurrentValue = currentValue;
}

void MiningUpgradeTriggerArea::Complete() {
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    GameSounds::Play(Sfx::Unlock);
    // The upgrade goes first because the price and level text below are read back from the record.
    // The paid amount is cleared before SetCostTextValue, which shows the price minus that amount.
    MineAreaManager::Instance()->UpgradeMiningArea();
    currentValue = 0.f;
    SetGauge(0.f);
    SetAreaCost();
    SetLevelTextValue();
    SetCostTextValue();
    if (IsAtLastLevel()) SetGauge(1.f);
    // Stores the cleared amount at once, so the finished payment is not credited again to the next
    // level.
    SavePaidValue();
}

void MiningUpgradeTriggerArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    if (IsAtLastLevel()) return;
    BeginPayment();
}

void MiningUpgradeTriggerArea::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    if (transactionCancellationTokenSource && !IsAtLastLevel()) CancelPayment();
}
