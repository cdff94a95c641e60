/*
 * Maps the player's height onto the altitude panel and places the boss markers on it. Awake lays
 * out the icons and restores the check marks from the save data; Start finds the player, and
 * Update then refreshes the text, the player icon and the high score. SetBossMeter rescales the
 * meter to another boss by changing maxHeight, which the later icon updates read.
 */
#include "survivor/MeterPanelController.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Helpers.h"
#include "core/SaveManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "survivor/PlayerStateMachine.h"
#include "ui/ComfortSettings.h"

using engine::Vec3;

namespace {
float MeterY(float height, float maxHeight) {
    // A non-positive top would divide by zero: everything then reads as the top.
    const float ratio = maxHeight > 0.f ? height / maxHeight : 1.f;
    // With a top of 150, height 75 gives 0.5 and so y 0, while height 200 is held at +500.
    return std::clamp(ratio, 0.f, 1.f) * 1000.f - 500.f;
}
}  // namespace

void MeterPanelController::Awake() {
    SetBossIcons();
    CheckDefeatedBoses();
}

void MeterPanelController::OnEnable() {
    // The panel opens on startGame; OnDisable removes the same handler, so a disabled panel does
    // not react.
    EventManager::startGame.Add<&MeterPanelController::ShowMeterPanel>(this);
}

void MeterPanelController::OnDisable() {
    EventManager::startGame.Remove<&MeterPanelController::ShowMeterPanel>(this);
}

void MeterPanelController::Start() {
    if (auto* player = engine::GameObject::FindObjectOfType<PlayerStateMachine>())
        _player.Reset(player->transform());
    currentBossType = BossType::Boss_Fire;
}

float MeterPanelController::PlayerHeight() const {
    const engine::Transform* p = _player.Get();
    return p ? p->position().y : 0.f;
}

void MeterPanelController::Update() {
    if (!_player.Get()) return;
    // Heights below zero read as 0 in the text.
    if (engine::Text* t = meterText.Get())
        t->text = Helpers::GetDesiredText(std::max(PlayerHeight(), 0.f), 1, "", "m");
    SetPlayerIconPosition();
    CheckHighScore();
}

void MeterPanelController::SetPlayerIconPosition() {
    engine::Transform* icon = playerIcon.Get();
    if (!icon) return;
    Vec3 p = icon->localPosition();
    // Only y changes; the icon keeps its own x and z.
    p.y = MeterY(PlayerHeight(), maxHeight);
    icon->SetLocalPosition(p);
}

void MeterPanelController::CheckHighScore() {
    GameData* data = vantro::GlobalData::GameData();
    const float h = PlayerHeight();
    // Raises the record in GameData only; this method does not write the save file.
    if (h > data->highScore) data->highScore = h;
}

void MeterPanelController::ShowMeterPanel() {
    if (engine::GameObject* panel = meterPanel.Get()) panel->SetActive(true);
    DoPunchMeterPanel();
}

void MeterPanelController::HideMeterPanel() {
    if (engine::GameObject* panel = meterPanel.Get()) panel->SetActive(false);
}

void MeterPanelController::DoPunchMeterPanel() {
    engine::GameObject* panel = meterPanel.Get();
    if (!panel || !ComfortSettings::PunchAllowed()) return;
    engine::Tweens::Scale(panel->transform(), 0.7f, 0.15f);
    // The delay equals the length of the shrink, so the growth back to full size starts as the
    // shrink ends. Change both times together.
    engine::Tweens::Scale(panel->transform(), 1.f, 0.15f).SetDelay(0.15f);
}

void MeterPanelController::SetBossIcons() {
    for (const BossIndicators& ind : bossIndicators) {
        engine::Image* image = ind.image.Get();
        if (!image) continue;
        image->gameObject()->SetActive(true);
        DoPunchMeterPanel();
        if (bossIndicators.size() > 1)
            if (engine::Image* top = meterImage.Get()) top->sprite = bossIndicators[1].meterIcon;
        const float x = ind.alignment == BossAlignment::Right  ? 50.f
                        : ind.alignment == BossAlignment::Left ? -50.f
                                                               : 0.f;
        const float ratio = maxHeight > 0.f ? ind.enterHeight / maxHeight : 1.f;
        // An enterHeight of 45 under a top of 150 gives 0.3 and so y -200; a boss above the top
        // sits at +500.
        image->transform()->SetLocalPosition(Vec3(x, std::min(ratio, 1.f) * 1000.f - 500.f, 0.f));
        image->sprite = ind.icon;
        image->transform()->SetLocalScale(Vec3(ind.isFinalBoss ? 1.3f : 1.f));
    }
}

void MeterPanelController::CheckDefeatedBoses() {
    // ShowBossCheckMark walks this same list while the loop is inside it, so it may edit entries
    // but must not add or remove them.
    for (const BossSaveData& saved : vantro::GlobalData::GameData()->bossSaveData)
        if (saved.isDefeated) ShowBossCheckMark(saved.bossType);
}

void MeterPanelController::SetBossMeter(BossType bossType) {
    // Start selects Boss_Fire, so a later call with that type changes nothing until another boss
    // has been selected.
    if (bossType == currentBossType) return;
    currentBossType = bossType;
    if (bossIndicators.empty()) return;
    // The first entry stands in for a type without an indicator; if several entries match, the
    // last one wins.
    const BossIndicators* picked = &bossIndicators.front();
    for (const BossIndicators& ind : bossIndicators)
        if (ind.bossType == bossType) picked = &ind;
    maxHeight = picked->bossHeight;
    if (picked->alignment == BossAlignment::Center) {
        SetBossIcons();
        return;
    }
    for (const BossIndicators& ind : bossIndicators)
        if (engine::Image* image = ind.image.Get()) image->gameObject()->SetActive(false);
    engine::Image* image = picked->image.Get();
    if (engine::Image* top = meterImage.Get()) top->sprite = picked->meterIcon;
    DoPunchMeterPanel();
    if (!image) return;
    // The meter now ends at this boss's height, so its icon belongs at the very top, y +500, and
    // the other icons stay hidden.
    image->transform()->SetLocalPosition(Vec3(0.f, 500.f, 0.f));
    image->transform()->SetLocalScale(Vec3(1.3f));
    image->gameObject()->SetActive(true);
}

void MeterPanelController::ShowBossCheckMark(BossType bossType) {
    GameData* data = vantro::GlobalData::GameData();
    for (BossSaveData& saved : data->bossSaveData) {
        if (saved.bossType != bossType) continue;
        const bool changed = !saved.isDefeated;
        saved.isDefeated = true;
        // Only a new defeat needs writing; re-marking at scene start must not rewrite the file.
        if (changed) SaveManager::SaveData(*data);
    }
    for (const BossIndicators& ind : bossIndicators)
        if (ind.bossType == bossType)
            if (engine::Image* mark = ind.checkMark.Get()) mark->gameObject()->SetActive(true);
}
