/*
 * Sells and upgrades weapons and keeps one panel row per weapon in step with the saved game. The
 * saved entries, the weapon records and the rows are parallel lists joined by index, so code that
 * touches more than one checks the index against each. FiguresOf turns a saved level into the
 * figures that the rows, the buttons and the purchases share. BuyWeapon and UpgradeWeapon check
 * first, then charge, change the saved entry, redraw the row, recheck the buttons and select the
 * weapon. Opening and closing exclude each other through IsPanelSequenceCompleted, which is false
 * while an animation runs.
 */
#include "ui/PlayerWeaponPanelManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/Helpers.h"
#include "core/Logger.h"
#include "core/Money.h"
#include "core/SaveManager.h"
#include "core/WeaponData.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/ComfortSettings.h"
#include "ui/GameSounds.h"

using engine::Tweens;
using engine::Vec3;
using vantro::MoneyKit::Money;

namespace {

// The figures of a row at a level: current stats, the next row's, and the price.
struct Figures {
    // D and N are the damage now and at the next level, r and f with their Next fields are range
    // and fire rate, and P is the price of the next level.
    float D = 0.f, N = 0.f, r = 0.f, rNext = 0.f, f = 0.f, fNext = 0.f, P = 0.f;
    // Starts as true so that a weapon without upgrade rows counts as fully upgraded and cannot be
    // charged for.
    bool atMax = true;
};

Figures FiguresOf(const WeaponData& data, int level) {
    Figures out;
    const auto& R = data.weaponUpgrades;
    const int n = static_cast<int>(R.size());
    // With no rows the upper bound of the clamps would be -1, below the lower one, which
    // std::clamp does not allow.
    if (n == 0) return out;
    // Levels count from 1 and rows from 0. With five rows, level 3 reads rows[2] as current and
    // rows[3] as next; level 5 reads rows[4] for both and is the maximum. Level 0 is clamped and
    // reads rows[0] for both.
    const int cur = std::clamp(level - 1, 0, n - 1);
    const int next = std::clamp(level, 0, n - 1);
    // The doubling applies to damage alone; range, fire rate and price are taken as they stand.
    const float mul = data.isMultiple ? 2.f : 1.f;
    out.D = R[cur].damage * mul;
    out.N = (level < n ? R[next].damage : R[cur].damage) * mul;
    out.r = R[cur].range;
    out.rNext = R[next].range;
    out.f = R[cur].fireRate;
    out.fNext = R[next].fireRate;
    // The price stands in the current row, so a row holds the cost of leaving its level. At the
    // maximum this is still the last row's price, which is why callers that sell also test atMax.
    out.P = R[cur].upgradeCost;
    out.atMax = level >= n;
    return out;
}

std::string Num(float v) {
    return Extentions::ToStringFast(v, "");
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.Get()) text->text = s;
}
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
template <typename C>
void Show(const engine::Ref<C>& c, bool on) {
    // Switches the whole object that owns the component, not just the component, and skips an
    // unset reference.
    if (C* p = c.Get()) p->gameObject()->SetActive(on);
}
void Clickable(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.Get()) button->interactable = on;
}

}  // namespace

void PlayerWeaponPanelManager::Awake() {
    auto& weapons = vantro::GlobalData::GameData()->WeaponsSettings;
    for (size_t i = 0; i < weapons.size(); ++i) {
        // The saved list may be longer than the list of records, or a slot may be empty. Such an
        // entry is logged and left as it is, and the others are still set up.
        if (i >= weaponDatas.size() || !weaponDatas[i]) {
            Logger::Log("PlayerWeaponPanelManager: no weapon record for the saved weapon at " +
                        std::to_string(i));
            continue;
        }
        weapons[i].weaponData = weaponDatas[i];
        // The record's stats depend on the saved level, so they are filled in here before a
        // purchase has happened.
        SetWeaponsSettingstats(weaponDatas[i], weapons[i].level);
    }
}

void PlayerWeaponPanelManager::Start() {
    CheckStartGameWeaponPanels();
    // SelectWeapon uses this index to find the marker it must hide, so it has to start at the
    // weapon that was active in the save.
    weaponIndexHolder = static_cast<int>(vantro::GlobalData::GameData()->PlayerActiveWeapon);
}

void PlayerWeaponPanelManager::SetWeaponsSettingstats(WeaponData* data, int level) {
    if (!data) return;
    // Levels 0 and 1 both use the first row; level 4 uses rows[3].
    const int row = level < 2 ? 0 : level - 1;
    // A level beyond the table, or an empty table, leaves the record's present stats untouched.
    if (row >= static_cast<int>(data->weaponUpgrades.size())) return;
    const WeaponUpgrades& r = data->weaponUpgrades[static_cast<size_t>(row)];
    // Damage is stored as the row gives it; the doubling for isMultiple is applied in FiguresOf,
    // for the figures shown here.
    data->damage = r.damage;
    data->fireRate = r.fireRate;
    data->range = r.range;
    data->upgradeCost = r.upgradeCost;
}

void PlayerWeaponPanelManager::SetGreenBars(WeaponUIStruct& row, WeaponData& data,
                                            const ::WeaponsSettings& weapon) {
    const Figures fig = FiguresOf(data, weapon.level);
    if (engine::Image* i = row.DamageGreenFillImage.Get()) i->fillAmount = fig.D / 100.f;
    // The fire rate bar runs the other way: a smaller figure fills it more, so 0.25 gives a fill
    // of 0.75. Damage and range are measured against 100, so a range of 40 fills 0.4.
    if (engine::Image* i = row.FireRateGreenFillImage.Get()) i->fillAmount = 1.f - fig.f;
    if (engine::Image* i = row.FireRangeGreenFillImage.Get()) i->fillAmount = fig.r / 100.f;
}

void PlayerWeaponPanelManager::OpenTheInfoTexts(WeaponUIStruct& row) {
    Show(row.DamageUnlockInfoText, false);
    Show(row.DamageArrowText, true);
    Show(row.DamageFirstValueText, true);
    Show(row.DamageSecondValueText, true);
    Show(row.DamageText.Get(), true);
}

void PlayerWeaponPanelManager::RefreshUnlockedRow(int index) {
    auto& weapons = vantro::GlobalData::GameData()->WeaponsSettings;
    // Neither the index nor the weapon record is checked here. The callers make sure that the
    // index fits all three lists and that the record is not null.
    WeaponUIStruct& row = weaponUIStructs[static_cast<size_t>(index)];
    const ::WeaponsSettings& w = weapons[static_cast<size_t>(index)];
    const Figures fig = FiguresOf(*weaponDatas[static_cast<size_t>(index)], w.level);
    Show(row.UnlockButton, false);
    Show(row.UpgradeButton, true);
    OpenTheInfoTexts(row);
    // At the maximum there is no next level to compare with, so the damage moves to its own text,
    // the texts for next values are emptied and the button is locked. The early return keeps the
    // lines below from overwriting this.
    if (fig.atMax) {
        Show(row.DamageMaxText, true);
        SetText(row.DamageMaxText, Num(fig.D));
        SetText(row.DamageFirstValueText, "");
        SetText(row.DamageSecondValueText, "");
        SetText(row.DamageArrowText, "");
        SetText(row.FireRangeFirstValueText, Num(fig.r));
        SetText(row.FireRangeSecondValueText, "");
        SetText(row.FireRateFirstValueText, Num(fig.f));
        SetText(row.FireRateSecondValueText, "");
        SetText(row.UpgradeButtonText, "MAX");
        Clickable(row.UpgradeButton, false);
        return;
    }
    Show(row.DamageMaxText, false);
    SetText(row.DamageFirstValueText, Num(fig.D));
    SetText(row.DamageSecondValueText, Num(fig.N));
    SetText(row.FireRangeFirstValueText, Num(fig.r));
    // Shows the gain, not the next value: a range going from 30 to 35 reads as +5.
    SetText(row.FireRangeSecondValueText, "+" + Num(fig.rNext - fig.r));
    SetText(row.FireRateFirstValueText, Num(fig.f));
    // An upgrade may lower the fire rate figure, so the size of the change is shown without its
    // sign: 0.5 to 0.4 counts as 0.1.
    SetText(row.FireRateSecondValueText, Helpers::GetDesiredText(std::abs(fig.fNext - fig.f), 2, "+"));
    SetText(row.UpgradeButtonText, Num(fig.P));
    Clickable(row.UpgradeButton, Money::GetMoney() >= fig.P);
}

void PlayerWeaponPanelManager::CheckStartGameWeaponPanels() {
    auto& weapons = vantro::GlobalData::GameData()->WeaponsSettings;
    const int active = static_cast<int>(vantro::GlobalData::GameData()->PlayerActiveWeapon);
    if (active >= 0 && active < static_cast<int>(weaponUIStructs.size()))
        Show(weaponUIStructs[static_cast<size_t>(active)].SelectedObject.Get(), true);
    // The shortest of the three lists sets the limit, so one index is valid in all of them.
    const size_t n = std::min({weaponUIStructs.size(), weapons.size(), weaponDatas.size()});
    for (size_t i = 0; i < n; ++i) {
        if (!weaponDatas[i]) continue;
        WeaponUIStruct& row = weaponUIStructs[i];
        const ::WeaponsSettings& w = weapons[i];
        // The bars are set for locked and unlocked weapons alike, before the two cases part.
        SetGreenBars(row, *weaponDatas[i], w);
        if (w.isUnlocked) {
            RefreshUnlockedRow(static_cast<int>(i));
            continue;
        }
        // A locked row shows the figures of its saved level with no next values, and its button
        // carries the unlock price.
        const Figures fig = FiguresOf(*weaponDatas[i], w.level);
        Show(row.UnlockButton, true);
        Show(row.UpgradeButton, false);
        SetText(row.UnlockButtonText, Num(weaponDatas[i]->unlockCost));
        SetText(row.DamageFirstValueText, Num(fig.D));
        SetText(row.FireRangeFirstValueText, Num(fig.r));
        SetText(row.FireRangeSecondValueText, "");
        SetText(row.FireRateFirstValueText, Num(fig.f));
        SetText(row.FireRateSecondValueText, "");
    }
    // Comes last because the loop sets no clickable state for the unlock buttons; this call covers
    // them and checks the upgrade buttons again.
    CheckButtonsInteractableByMoney();
}

void PlayerWeaponPanelManager::CheckButtonsInteractableByMoney() {
    auto& weapons = vantro::GlobalData::GameData()->WeaponsSettings;
    const float money = Money::GetMoney();
    const size_t n = std::min({weaponUIStructs.size(), weapons.size(), weaponDatas.size()});
    for (size_t i = 0; i < n; ++i) {
        if (!weaponDatas[i]) continue;
        const ::WeaponsSettings& w = weapons[i];
        if (w.isUnlocked) {
            const Figures fig = FiguresOf(*weaponDatas[i], w.level);
            // The price alone is not enough: at the maximum P is still the last row's price, and a
            // rich player would get a live button.
            Clickable(weaponUIStructs[i].UpgradeButton, money >= fig.P && !fig.atMax);
        } else {
            Clickable(weaponUIStructs[i].UnlockButton, money >= weaponDatas[i]->unlockCost);
        }
    }
}

void PlayerWeaponPanelManager::BuyWeapon(int weaponIndex) {
    auto& weapons = vantro::GlobalData::GameData()->WeaponsSettings;
    ::WeaponsSettings* w = EntryAt(weapons, weaponIndex, "WeaponsSettings");
    // EntryAt covers the saved list only, so the index is compared with the other two lists here.
    if (!w || weaponIndex >= static_cast<int>(weaponDatas.size()) || !weaponDatas[weaponIndex] ||
        weaponIndex >= static_cast<int>(weaponUIStructs.size()))
        return;
    WeaponData& data = *weaponDatas[static_cast<size_t>(weaponIndex)];
    // Nothing has been changed before this test, so a refused purchase leaves money and weapon as
    // they were. A weapon already owned is not charged again.
    if (Money::GetMoney() < data.unlockCost || w->isUnlocked) return;
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Success);
    GameSounds::Play(Sfx::Purchase);
    Money::SetMoney(Money::GetMoney() - data.unlockCost,
                    "unlocked_" + Extentions::ToStringFast(data.weaponType));
    // Must be set before the calls below: SelectWeapon refuses a locked weapon, and the button
    // check would treat the row as still for sale.
    w->isUnlocked = true;
    RefreshUnlockedRow(weaponIndex);
    // The payment may have put other weapons out of reach, so all rows are checked, not just this
    // one.
    CheckButtonsInteractableByMoney();
    SelectWeapon(weaponIndex);
    EventManager::OnCheckTriggerAreaFeedbackTweenCanPlay.Raise();
}

void PlayerWeaponPanelManager::UpgradeWeapon(int weaponIndex) {
    GameData* gameData = vantro::GlobalData::GameData();
    ::WeaponsSettings* w = EntryAt(gameData->WeaponsSettings, weaponIndex, "WeaponsSettings");
    if (!w || weaponIndex >= static_cast<int>(weaponDatas.size()) || !weaponDatas[weaponIndex] ||
        weaponIndex >= static_cast<int>(weaponUIStructs.size()))
        return;
    WeaponData& data = *weaponDatas[static_cast<size_t>(weaponIndex)];
    // Taken before the level goes up, so the price tested and the price charged are the same
    // figure.
    const Figures fig = FiguresOf(data, w->level);
    // At the maximum there is nothing to buy: never take the last row's price for it.
    if (!w->isUnlocked || fig.P > Money::GetMoney() || fig.atMax) return;
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Success);
    GameSounds::Play(Sfx::Purchase);
    Money::SetMoney(Money::GetMoney() - fig.P, "upgrated_" + Extentions::ToStringFast(data.weaponType));
    // The highest level equals the number of rows: with five rows level 4 becomes 5, and atMax
    // then stops further purchases.
    w->level = std::clamp(w->level + 1, 0, static_cast<int>(data.weaponUpgrades.size()));
    // Reads the level just raised, so it must follow the line above; otherwise the record would
    // keep the stats of the old level.
    SetWeaponsSettingstats(&data, w->level);
    // Saved after the level has been raised, so that the save holds the new one.
    SaveManager::SaveData(*gameData);
    SetGreenBars(weaponUIStructs[static_cast<size_t>(weaponIndex)], data, *w);
    RefreshUnlockedRow(weaponIndex);
    CheckButtonsInteractableByMoney();
    SelectWeapon(weaponIndex);
    EventManager::OnCheckTriggerAreaFeedbackTweenCanPlay.Raise();
}

void PlayerWeaponPanelManager::SelectWeapon(int weaponIndex) {
    GameData* gameData = vantro::GlobalData::GameData();
    // Only an unlocked weapon can become active, whichever caller asks.
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(gameData->WeaponsSettings.size()) ||
        !gameData->WeaponsSettings[static_cast<size_t>(weaponIndex)].isUnlocked)
        return;
    // The old marker is hidden before the new one is shown. When the same weapon is chosen again,
    // the reverse order would leave it without a marker.
    if (weaponIndexHolder >= 0 && weaponIndexHolder < static_cast<int>(weaponUIStructs.size()))
        Show(weaponUIStructs[static_cast<size_t>(weaponIndexHolder)].SelectedObject.Get(), false);
    if (weaponIndex < static_cast<int>(weaponUIStructs.size()))
        Show(weaponUIStructs[static_cast<size_t>(weaponIndex)].SelectedObject.Get(), true);
    weaponIndexHolder = weaponIndex;
    // The list index becomes the enum value directly, so the order of the saved weapons must match
    // that of WeaponType.
    gameData->PlayerActiveWeapon = static_cast<WeaponType>(weaponIndex);
}

bool PlayerWeaponPanelManager::CheckAreThereAnyBoughtWeapon() {
    // Cleared first, because the early return below only ever sets it to true and an old result
    // would otherwise remain.
    areCanBeBoughtAnyWeapon_ = false;
    auto& weapons = vantro::GlobalData::GameData()->WeaponsSettings;
    const float money = Money::GetMoney();
    const size_t n = std::min(weapons.size(), weaponDatas.size());
    for (size_t i = 0; i < n; ++i) {
        if (!weaponDatas[i]) continue;
        // One price stands for each weapon: the unlock cost while it is locked, otherwise P at its
        // saved level. The search ends at the first one the balance covers.
        const float price = weapons[i].isUnlocked ? FiguresOf(*weaponDatas[i], weapons[i].level).P
                                                  : weaponDatas[i]->unlockCost;
        if (money >= price) {
            areCanBeBoughtAnyWeapon_ = true;
            return true;
        }
    }
    return false;
}

void PlayerWeaponPanelManager::ResetScroll() {
    if (engine::ScrollRect* s = scrollRect.Get()) s->ResetToTop();
}

void PlayerWeaponPanelManager::OpenPlayerWeaponUpgradePanel() {
    // A press during the opening or closing animation is ignored, so the two sequences cannot run
    // against each other.
    if (!IsPanelSequenceCompleted || IsPanelOpen) return;
    IsPanelSequenceCompleted = false;
    IsPanelOpen = true;
    EventManager::OnSetPlayerMovement.Raise(true);
    // Levels and balance may have changed since the last opening, so all rows are rebuilt before
    // the panel is seen.
    CheckStartGameWeaponPanels();
    ResetScroll();
    Show(playerWeaponUpgradePanelCloserPanel.Get(), true);
    engine::GameObject* panel = playerWeaponUpgradePanel.Get();
    if (!panel) {
        // Without a panel no animation runs to set the flag again, and leaving it false would
        // block every later opening and closing.
        IsPanelSequenceCompleted = true;
        return;
    }
    panel->SetActive(true);
    panelSequence = Tweens::NewSequence(this)
                        .Append(Tweens::Scale(panel->transform(), Vec3(1.f),
                                              ComfortSettings::TweenSeconds(kPanelAnimationSeconds)))
                        .OnComplete([this] { IsPanelSequenceCompleted = true; });
}

void PlayerWeaponPanelManager::ClosePlayerWeaponUpgradePanel() {
    if (!IsPanelSequenceCompleted || !IsPanelOpen) return;
    IsPanelSequenceCompleted = false;
    IsPanelOpen = false;
    Show(playerWeaponUpgradePanelCloserPanel.Get(), false);
    EventManager::OnSetPlayerMovement.Raise(false);
    engine::GameObject* panel = playerWeaponUpgradePanel.Get();
    if (!panel) {
        IsPanelSequenceCompleted = true;
        return;
    }
    panelSequence = Tweens::NewSequence(this)
                        .Append(Tweens::Scale(panel->transform(), Vec3(0.f),
                                              ComfortSettings::TweenSeconds(kPanelAnimationSeconds)))
                        .OnComplete([this] {
                            // The panel is hidden only once it has shrunk, and the flag then
                            // allows the next opening.
                            Show(playerWeaponUpgradePanel.Get(), false);
                            IsPanelSequenceCompleted = true;
                        });
}

void PlayerWeaponPanelManager::SetWeaponNames() {
    // Overwrites each name with the text of its weapon type, so the type is the one source for
    // both.
    for (auto& row : weaponUIStructs) row.weaponName = Extentions::ToStringFast(row.weaponType);
}
