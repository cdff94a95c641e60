/*
 * Takes payment for a locked mining area and carries a part-paid amount over in the save record.
 * Start either restores that amount or hides the pad; the player's entry starts the inherited
 * payment routine, which drains money into currentValue and calls Complete at the full price. The
 * save event and OnDisable both write currentValue back to the record.
 */
#include "base/economy/MiningUnlockTriggerController.h"

#include <cmath>

#include "base/economy/MineAreaManager.h"
#include "base/economy/MiningAreaInfoController.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/TAGS.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "ui/GameSounds.h"

namespace {

// Searches the active planet's settings and returns a pointer into the record itself, so a write
// through it changes what is saved. The result is null when the planet has no mine settings or no
// entry of this type, and callers must test for it.
MiningAreaControl* Control(MiningAreaType type) {
    ::GameData& data = *vantro::GlobalData::GameData();
    GameDataMineSettings* mine = data.FindMineSettings(data.ActivePlanet);
    if (!mine) return nullptr;
    for (MiningAreaControl& c : mine->MiningAreaControls)
        if (c.MiningAreaType == type) return &c;
    return nullptr;
}

bool IsPlayer(engine::Collider& other) {
    return other.gameObject()->CompareTag(TAGS::PLAYER);
}

}  // namespace

void MiningUnlockTriggerController::Start() {
    created_ = true;
    if (MineAreaManager::RescuedWorkers() <= 0) {
        if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
        return;
    }
    MiningAreaControl* control = Control(miningAreaType);
    if (!control) {
        engine::Log::Error("MiningUnlockTriggerController: the record has no {}; the pad stays shut",
                           EnumName(miningAreaType));
        gameObject()->SetActive(false);
        return;
    }
    if (control->isAreaUnlocked) {
        if (PlanetAreaSettingsHolder* holder = MineAreaManager::Instance()->ActiveHolder())
            for (MiningPointsSettings& area : holder->MiningPointsSettings)
                if (area.MiningAreaType == miningAreaType)
                    if (engine::GameObject* go = area.MiningArea.Get()) go->SetActive(true);
        if (engine::Transform* p = parentTransform.Get()) p->gameObject()->SetActive(false);
        return;
    }
    // A damaged save may hold a paid amount that is negative or not a number.
    float paid = control->CurrentPaidValue;
    // The finite test comes with the sign test because NaN < 0 is false and would slip through a
    // plain range check.
    if (!std::isfinite(paid) || paid < 0.f) {
        engine::Log::Error("MiningUnlockTriggerController: paid amount {} of {} is unreadable; 0 is used",
                           paid, EnumName(miningAreaType));
        paid = 0.f;
    }
    currentValue = paid;
    // The price is cut to whole units: an areaCost of 250.9 gives 250. With 100 already paid, the
    // gauge then starts at 0.4 and the text at 150.
    cost = static_cast<std::int32_t>(std::trunc(areaCost));
    SetGauge(cost > 0 ? currentValue / static_cast<float>(cost) : 0.f);
    SetCostTextValue();
}

void MiningUnlockTriggerController::OnEnable() {
    EventManager::OnSaveLockedMiningAreaPaidCost
        .Add<&MiningUnlockTriggerController::SaveLockedMiningAreaPaidCost>(this);
}

void MiningUnlockTriggerController::OnDisable() {
    EventManager::OnSaveLockedMiningAreaPaidCost
        .Remove<&MiningUnlockTriggerController::SaveLockedMiningAreaPaidCost>(this);
    // A payment cut off by the unload commits what it took before the amount is kept.
    if (IsPaying()) {
        // SetMoneyValues must run before the save below, since it can still add a leftover
        // fraction to currentValue. If the cancelled routine commits again later, it takes nothing
        // more: the first commit moved the payment's starting mark up to currentValue.
        CancelPayment();
        SetMoneyValues();
    }
    SaveLockedMiningAreaPaidCost();
}

void MiningUnlockTriggerController::SaveLockedMiningAreaPaidCost() {
    // Before its start-up the pad holds nothing read from the record yet.
    if (!created_) return;
    if (MiningAreaControl* control = Control(miningAreaType)) control->CurrentPaidValue = currentValue;
}

void MiningUnlockTriggerController::SetAreaCost() {
    cost = static_cast<std::int32_t>(std::trunc(areaCost));
}

void MiningUnlockTriggerController::Complete() {
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    GameSounds::Play(Sfx::Unlock);
    ::GameData& data = *vantro::GlobalData::GameData();
    MineAreaManager::Instance()->UnlockTheArea(data.ActivePlanet, miningAreaType);
    if (engine::Transform* p = parentTransform.Get()) p->gameObject()->SetActive(false);
}

void MiningUnlockTriggerController::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // With no rescued worker, entry opens the info panel and no payment starts.
    if (MineAreaManager::RescuedWorkers() <= 0) {
        MiningAreaInfoController::Instance()->OpenInfo(transform());
        return;
    }
    BeginPayment();
}

void MiningUnlockTriggerController::OnTriggerExit(engine::Collider& other) {
    if (MineAreaManager::RescuedWorkers() <= 0) {
        MiningAreaInfoController::Instance()->CloseInfo();
        return;
    }
    if (!IsPlayer(other)) return;
    // Only the token is cancelled here; the routine itself notices it at its next wait and commits
    // what was taken.
    CancelPayment();
}
