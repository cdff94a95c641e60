/*
 * Works out the price and effect of each upgrade kind from its saved level and its settings, by
 * table row or by formula, and sells the next level. CalculateCostValue and
 * CalculateIncrementalValue share one path: LevelOf reads the level, then Curve and Evaluate pick
 * the source. Awake stores the effects in the progress records, and opening the panel refreshes
 * buttons and texts. A purchase checks the balance, takes the money, raises the level and only
 * then refreshes buttons, texts and stored effects, so that order must stay. A price of -1 means
 * there is no usable figure and blocks the purchase.
 */
#include "ui/PlayerUpgradePanelManager.h"

#include <cmath>
#include <string>

#include "base/player/PlayerBaseLevelAnimationController.h"
#include "base/player/PlayerBaseLevelSkinController.h"
#include "base/player/PlayerMeshController.h"
#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/Logger.h"
#include "core/Money.h"
#include "core/PlayerIncrementalData.h"
#include "platform/scene/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/TutorialInfoManager.h"
#include "ui/UICamera.h"
#include "ui/ComfortSettings.h"
#include "ui/GameSounds.h"

using engine::Tweens;
using engine::Vec3;
using vantro::MoneyKit::Money;

namespace {

// PayToIncrementalPrice uses a button's number as an index into this array, so a changed order
// would make the buttons buy other kinds. The loops that refresh the whole panel run over it too.
constexpr PlayerIncrementalType kTypes[] = {PlayerIncrementalType::FUEL, PlayerIncrementalType::SPEED,
                                            PlayerIncrementalType::ARMOR, PlayerIncrementalType::INCOME};

GameDataPlayerIncrementalLevelStruct* Progress(PlayerIncrementalType type) {
    return vantro::GlobalData::GameData()->FindIncremental(type);
}

int LevelOf(PlayerIncrementalType type, bool useNextLevel) {
    // A kind without a progress record counts as level 0, so its figures can still be worked out.
    const GameDataPlayerIncrementalLevelStruct* p = Progress(type);
    return (p ? p->PlayerIncrementalLevel : 0) + (useNextLevel ? 1 : 0);
}

float Formula(IncreaseType increase, float base, float amount, int level, bool clamp, float min, float max) {
    switch (increase) {
        case IncreaseType::LINEAR:
            return Extentions::CalculateLinear(base, amount, level, clamp, min, max);
        case IncreaseType::PERCENTILE:
            return Extentions::CalculatePercent(base, amount, level, clamp, min, max);
    }
    // Reached only for a value outside the two cases; as a price, -1 is turned down by
    // CheckEnoughMoney.
    return -1.f;
}

// The table value of row L, the formula past the table (BOTH), or the last row for ever (MANUAL).
template <typename Row, typename Auto>
float Evaluate(IncrementalUseType use, const PlayerIncrementalSettings& s, int level, Row row,
               Auto automatic) {
    const auto& rows = s.IncrementalManualSettings;
    // Levels count from 0 and serve directly as row indexes. With five rows, levels 0 to 4 are in
    // the table and level 5 is the first one past it. For BOTH the formula then receives the full
    // level 5, not a count restarted after the table.
    const bool inTable = level >= 0 && level < static_cast<int>(rows.size());
    switch (use) {
        case IncrementalUseType::BOTH:
            return inTable ? row(rows[static_cast<size_t>(level)]) : automatic();
        case IncrementalUseType::MANUAL:
            if (inTable) return row(rows[static_cast<size_t>(level)]);
            // back() on an empty table is undefined, so this case is logged and answered with -1.
            if (rows.empty()) {
                Logger::Log("PlayerUpgradePanelManager: a MANUAL upgrade has no table rows");
                return -1.f;
            }
            return row(rows.back());
        case IncrementalUseType::AUTO:
            return automatic();
    }
    return -1.f;
}

// One upgrade curve (price or value) of a selection at `level`; -1 without a selection.
template <typename Row, typename Auto>
float Curve(const PlayerIncrementalSelectionSettings* sel, IncrementalUseType use, int level, Row row,
            Auto formula) {
    if (!sel) return -1.f;
    const PlayerIncrementalSettings& s = sel->PlayerIncrementalData->settings;
    // The formula is wrapped in a lambda so that it runs only if Evaluate chooses it; a level
    // served by the table never calls it.
    return Evaluate(use, s, level, row, [&] { return formula(s.IncrementalAutoSettings, level); });
}

}  // namespace

PlayerIncrementalSelectionSettings* PlayerUpgradePanelManager::FindSelection(PlayerIncrementalType type) {
    // An entry without data is skipped, so a caller that gets a non-null result may use
    // PlayerIncrementalData without another check.
    for (auto& s : playerIncrementalSelectionSettings)
        if (s.PlayerIncrementalType == type && s.PlayerIncrementalData) return &s;
    return nullptr;
}

IncrementalReferenceSettings* PlayerUpgradePanelManager::FindReference(PlayerIncrementalType type) {
    for (auto& r : incrementalReferenceSettings)
        if (r.PlayerIncrementalType == type) return &r;
    return nullptr;
}

void PlayerUpgradePanelManager::Awake() {
    // The effect is derived from the level, so it is worked out again at start-up and follows the
    // current settings instead of an earlier stored value.
    for (PlayerIncrementalType t : kTypes) SetIncrementalValuToGameData(t);
    engine::GameObject* cam = nullptr;
    // The callback returns true to go on to the next object and false to stop at the first live
    // one that carries the camera tag.
    engine::Runtime::Current()->Scenes().ForEachObject([&](engine::GameObject& go) {
        if (go.IsDestroying() || !go.CompareTag(UICamera::kTag)) return true;
        cam = &go;
        return false;
    });
    UICamera.Reset(cam);
    // The camera stays off until the panel opens, and is switched off again when the closing
    // animation ends.
    if (cam) cam->SetActive(false);
}

float PlayerUpgradePanelManager::CalculateCostValue(IncrementalUseType useType, PlayerIncrementalType type,
                                                    bool useNextLevel) {
    // The first lambda picks the price column of a table row and the second feeds the price fields
    // to the formula. The price at the current level is what the next purchase costs: at level 2
    // the player pays the cost in rows[2] to reach level 3.
    return Curve(
        FindSelection(type), useType, LevelOf(type, useNextLevel),
        [](const IncrementalManualSettings& r) { return r.IncrementalCostValue; },
        [](const IncrementalAutoSettings& a, int level) {
            return Formula(a.CostIncreaseType, a.BaseCost, a.CostIncreaseValue, level, a.UseCostClamp,
                           a.CostClampMin, a.CostClampMax);
        });
}

float PlayerUpgradePanelManager::CalculateIncrementalValue(IncrementalUseType useType,
                                                           PlayerIncrementalType type, bool useNextLevel) {
    // Takes the same path as the cost but reads the value column and the value fields. At level 2
    // the effect comes from rows[2], and with useNextLevel from rows[3], as long as the table is
    // used and has that row.
    return Curve(
        FindSelection(type), useType, LevelOf(type, useNextLevel),
        [](const IncrementalManualSettings& r) { return r.IncrementalNextValue; },
        [](const IncrementalAutoSettings& a, int level) {
            return Formula(a.ValueIncreaseType, a.BaseValue, a.ValueIncreaseAmount, level, a.UseClamp,
                           a.ClampMin, a.ClampMax);
        });
}

void PlayerUpgradePanelManager::SetIncrementalValuToGameData(PlayerIncrementalType type) {
    PlayerIncrementalSelectionSettings* sel = FindSelection(type);
    if (!sel) return;
    GameDataPlayerIncrementalLevelStruct* p = Progress(type);
    if (!p) return;
    // Uses the current level, not the next one, so after a level change this must run again or the
    // record keeps the old effect.
    p->Value =
        CalculateIncrementalValue(sel->PlayerIncrementalData->settings.IncrementalUseType, type, false);
}

bool PlayerUpgradePanelManager::CheckEnoughMoney(PlayerIncrementalType type) {
    PlayerIncrementalSelectionSettings* sel = FindSelection(type);
    if (!sel) return false;
    const float cost =
        CalculateCostValue(sel->PlayerIncrementalData->settings.IncrementalUseType, type, false);
    // An unusable price (a broken table or formula) is never payable.
    if (!(cost >= 0.f) || !std::isfinite(cost)) return false;
    return Money::GetMoney() >= cost;
}

void PlayerUpgradePanelManager::CheckActiveToButton(PlayerIncrementalType type) {
    IncrementalReferenceSettings* ref = FindReference(type);
    if (!ref) return;
    // The button follows the same check that the purchase repeats, so both agree as long as the
    // balance has not changed in between.
    if (engine::Button* b = ref->IncrementalButton.Get()) b->interactable = CheckEnoughMoney(type);
}

void PlayerUpgradePanelManager::WritePlayerIncrementalTexts(PlayerIncrementalType type) {
    PlayerIncrementalSelectionSettings* sel = FindSelection(type);
    if (!sel) return;
    IncrementalReferenceSettings* ref = FindReference(type);
    if (!ref) return;
    const IncrementalUseType use = sel->PlayerIncrementalData->settings.IncrementalUseType;
    const float cost = CalculateCostValue(use, type, false);
    // Only the label drops the fraction. A cost of 149.9 is shown from 149, while the check and
    // the payment use 149.9.
    if (engine::Text* t = ref->IncrementalButtonCostText.Get())
        t->text = Extentions::ToStringFast(std::trunc(cost), "F1");
    const char* unit = type == PlayerIncrementalType::FUEL ? " sec" : "";
    if (engine::Text* t = ref->IncrementalDefaultValueText.Get())
        t->text = Extentions::ToStringFast(CalculateIncrementalValue(use, type, false), "F1") + unit;
    if (engine::Text* t = ref->IncrementalNextLevelValueText.Get())
        t->text = Extentions::ToStringFast(CalculateIncrementalValue(use, type, true), "F1") + unit;
}

void PlayerUpgradePanelManager::ResetScroll() {
    if (engine::ScrollRect* s = scrollRect.Get()) s->ResetToTop();
}

void PlayerUpgradePanelManager::OpenPlayerUpgradePanel() {
    // A second call while the panel is open does nothing, so the movement event and the animations
    // are not triggered twice.
    if (isPanelOpen) return;
    isPanelOpen = true;
    ResetScroll();
    EventManager::OnSetPlayerMovement.Raise(true);
    PlayerBaseLevelAnimationController::Instance()->SetPlayerAnimationBoolParameter("isNormalIdle", true);
    PlayerMeshController::Instance()->StopAllTweens();
    if (engine::GameObject* panel = playerUpgradePanelTransform.Get()) {
        // The object is activated before the tween starts, so that the growth to full scale can be
        // seen.
        panel->SetActive(true);
        // Unscaled time keeps the pop-up moving at its usual speed even when the game's time scale
        // is changed or zero.
        panelSequence = Tweens::NewSequence(this)
                            .Append(Tweens::Scale(panel->transform(), Vec3(1.f),
                                                  ComfortSettings::TweenSeconds(kPanelAnimationSeconds)))
                            .SetUpdate(engine::UpdateMode::Unscaled);
    }
    if (engine::GameObject* closer = playerUpgradePanelCloserPanel.Get()) closer->SetActive(true);
    // The balance may have changed since the last visit, so buttons and labels are brought up to
    // date on each opening.
    for (PlayerIncrementalType t : kTypes) {
        CheckActiveToButton(t);
        WritePlayerIncrementalTexts(t);
    }
    if (engine::GameObject* cam = UICamera.Get()) cam->SetActive(true);
    PlayerBaseLevelSkinController::Instance()->SetBagWhenUpgradePanelOpenOrClose(true);
    GameData* data = vantro::GlobalData::GameData();
    if (!data->GameDataTutorialSettings.empty()) {
        // Only the first entry of this type counts: the loop ends there whether or not the mission
        // is complete, so the tutorial is closed at most once, and only while its mission is still
        // open.
        for (const auto& m : data->GameDataTutorialSettings.front().TutorialSaveSettings)
            if (m.TutorialInfoType == TutorialInfoType::UPGRADE_FUEL_AND_GEAR) {
                if (!m.IsMissionComplete) TutorialInfoManager::Instance()->CloseSelectedTutorial();
                break;
            }
    }
}

void PlayerUpgradePanelManager::ClosePlayerUpgradePanel() {
    if (!isPanelOpen) return;
    isPanelOpen = false;
    if (engine::GameObject* closer = playerUpgradePanelCloserPanel.Get()) closer->SetActive(false);
    PlayerBaseLevelSkinController::Instance()->SetBagWhenUpgradePanelOpenOrClose(false);
    EventManager::OnSetPlayerMovement.Raise(false);
    auto* anim = PlayerBaseLevelAnimationController::Instance();
    anim->PlayOrStopNormalIdleAnimation(false, true);
    anim->SetPlayerAnimationBoolParameter("isNormalIdle", false);
    engine::GameObject* panel = playerUpgradePanelTransform.Get();
    if (!panel) return;
    // The opening tween is left running: both last as long, so this one ends last.
    panelSequence = Tweens::NewSequence(this)
                        .Append(Tweens::Scale(panel->transform(), Vec3(0.f),
                                              ComfortSettings::TweenSeconds(kPanelAnimationSeconds)))
                        .SetUpdate(engine::UpdateMode::Unscaled)
                        .OnComplete([this] {
                            // Camera and panel go off only when the shrinking ends, as switching
                            // them off earlier would cut the animation short. Both are looked up
                            // again because they may have gone in the meantime.
                            if (engine::GameObject* cam = UICamera.Get()) cam->SetActive(false);
                            if (engine::GameObject* p = playerUpgradePanelTransform.Get())
                                p->SetActive(false);
                        });
}

void PlayerUpgradePanelManager::PayToIncrementalPrice(int incrementalIndex) {
    // The index comes from outside through the button binding, so it is checked before it reaches
    // the array; valid values are 0 to 3.
    if (incrementalIndex < 0 || incrementalIndex >= static_cast<int>(std::size(kTypes))) {
        Logger::Log("PlayerUpgradePanelManager: no upgrade kind at index " +
                    std::to_string(incrementalIndex));
        return;
    }
    const PlayerIncrementalType type = kTypes[incrementalIndex];
    PlayerIncrementalSelectionSettings* sel = FindSelection(type);
    if (!sel) return;
    GameDataPlayerIncrementalLevelStruct* progress = Progress(type);
    if (!progress) return;
    // Read before the level goes up. After the increment the same call would give the price of the
    // following level.
    const float cost =
        CalculateCostValue(sel->PlayerIncrementalData->settings.IncrementalUseType, type, false);
    // The button is only clickable when affordable; a stale press (the balance changed in
    // the same frame) or a broken price must not take money the player does not have.
    if (!CheckEnoughMoney(type)) {
        Logger::Log("PlayerUpgradePanelManager: " + Extentions::ToStringFast(type) +
                    " costs more than the balance; nothing bought");
        // Brings the button in line with the balance that caused the refusal.
        CheckActiveToButton(type);
        return;
    }
    // All checks are done by now, so from here on the purchase goes through as a whole: payment
    // first, then the level.
    Money::SetMoney(Money::GetMoney() - cost, Extentions::ToStringFast(type) + "_Incremental");
    PlayerBaseLevelAnimationController::Instance()->PlayOrStopNormalIdleAnimation(true, true);
    ++progress->PlayerIncrementalLevel;
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Success);
    GameSounds::Play(Sfx::Purchase);
    // The payment lowers the balance for every kind, so all buttons are checked again. The texts
    // depend only on a kind's own level, so just the bought kind is rewritten below.
    for (PlayerIncrementalType t : kTypes) CheckActiveToButton(t);
    WritePlayerIncrementalTexts(type);
    for (PlayerIncrementalType t : kTypes) SetIncrementalValuToGameData(t);
    auto* skins = PlayerBaseLevelSkinController::Instance();
    // The level has already been raised, so the skin is chosen by the level just bought.
    switch (type) {
        case PlayerIncrementalType::SPEED:
            skins->SelectAndSetSkin(SkinType::HEAD, progress->PlayerIncrementalLevel);
            break;
        case PlayerIncrementalType::ARMOR:
            skins->SelectAndSetSkin(SkinType::BODY, progress->PlayerIncrementalLevel);
            break;
        case PlayerIncrementalType::FUEL:
            skins->SelectAndSetSkin(SkinType::BAG, progress->PlayerIncrementalLevel);
            break;
        case PlayerIncrementalType::INCOME:
            return;
    }
    EventManager::OnCheckTriggerAreaFeedbackTweenCanPlay.Raise();
}
