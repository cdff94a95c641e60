#include "survivor/BossPanelController.h"

#include "platform/scene/Transform.h"
#include "platform/time/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "survivor/MeterPanelController.h"
#include "survivor/SurvivorLevelCameraController.h"

using engine::Tweens;
using engine::Vec3;

void BossPanelController::ActiveBossBar(BossType bossType) {
    if (engine::GameObject* bar = healthBar.Get()) {
        engine::Transform* t = bar->transform();
        bar->SetActive(true);
        Tweens::Kill(t);
        const Vec3 home = t->localPosition();
        t->SetLocalScale(Vec3(0.f));
        Tweens::Scale(t, 1.f, 0.35f);
        Tweens::ShakePosition(t, 0.25f, 1.f, 10, 90.f);
        Tweens::MoveLocal(t, home, 0.25f).SetDelay(0.25f);
    }
    const auto i = static_cast<std::size_t>(bossType);
    if (engine::Text* name = bossNameText.Get())
        name->text = i < bossNames.size() ? bossNames[i] : std::string();
    MeterPanelController::Instance()->HideMeterPanel();
}

void BossPanelController::ShakeHealthBar() {
    engine::GameObject* bar = healthBar.Get();
    if (!bar) return;
    engine::Transform* t = bar->transform();
    Tweens::Kill(t);
    auto seq = Tweens::NewSequence(t);
    seq.Append(Tweens::Scale(t, 1.1f, 0.15f));
    seq.Append(Tweens::Scale(t, 1.f, 0.1f));
}

void BossPanelController::BossIsDied() {
    if (engine::GameObject* panel = bossDiedPanel.Get()) {
        panel->SetActive(true);
        panel->transform()->SetLocalScale(Vec3(0.f));
        Tweens::Scale(panel->transform(), 1.f, 0.35f);
    }
    if (engine::GameObject* bar = healthBar.Get()) {
        Tweens::Kill(bar->transform());
        Tweens::Scale(bar->transform(), 0.f, 0.35f);
    }
    SurvivorLevelCameraController::Instance()->FollowCameraNull();
    StartRoutine(BossDiedPanelSeq());
}

engine::Task BossPanelController::BossDiedPanelSeq() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    engine::GameObject* panel = bossDiedPanel.Get();
    const Vec3 home = panel ? panel->transform()->localPosition() : Vec3(0.f);
    if (!co_await engine::Seconds(0.35)) co_return;
    if (engine::GameObject* bar = healthBar.Get()) bar->SetActive(false);
    panel = bossDiedPanel.Get();
    if (!panel) co_return;
    Tweens::ShakePosition(panel->transform(), 0.25f, 1.f, 10, 90.f);
    if (!co_await engine::Seconds(0.25)) co_return;
    if ((panel = bossDiedPanel.Get())) Tweens::MoveLocal(panel->transform(), home, 0.25f);
}
