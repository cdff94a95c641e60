/*
 * Drives the boss bar and the defeat banner with scale tweens and short shakes. ActiveBossBar
 * opens the bar and hides the meter panel, ShakeHealthBar pulses it on a hit, and BossIsDied swaps
 * it for the banner and leaves the rest to a timed routine. ComfortSettings supplies the durations
 * of the opening and closing tweens and can switch the shakes and pulses off.
 */
#include "survivor/BossPanelController.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "survivor/MeterPanelController.h"
#include "survivor/SurvivorLevelCameraController.h"
#include "ui/ComfortSettings.h"

using engine::Tweens;
using engine::Vec2;
using engine::Vec3;

namespace {
// A fading shake of a HUD element about `home`, in canvas units; it ends on `home`.
void ShakeAnchored(engine::RectTransform* rect, Vec2 home, float duration, float strength, int vibrato) {
    if (!rect) return;
    // With vibrato 10 and strength 1, x makes ten full swings of at most 8 units, while y swings
    // 1.3 times as fast and half as far, so the path does not retrace one line.
    const float turns = 6.2831853f * static_cast<float>(vibrato);
    const float amp = strength * 8.f;
    // u runs 0..1 over the shake; the swing fades out with it.
    Tweens::Float(rect, 0.f, 1.f, duration,
                  [rect, home, amp, turns](float u) {
                      const float a = amp * (1.f - u);
                      rect->SetAnchoredPosition(
                          home + Vec2(std::sin(u * turns) * a, std::cos(u * turns * 1.3f) * a * 0.5f));
                  })
        .SetEase(engine::Ease::Linear)
        .OnComplete([rect, home] { rect->SetAnchoredPosition(home); });
}
}  // namespace

void BossPanelController::ActiveBossBar(BossType bossType) {
    if (engine::GameObject* bar = healthBar.Get()) {
        engine::Transform* t = bar->transform();
        bar->SetActive(true);
        // An older scale tween would go on writing over the zero set next.
        Tweens::Kill(t);
        t->SetLocalScale(Vec3(0.f));
        Tweens::Scale(t, 1.f, ComfortSettings::TweenSeconds(0.35f));
        // UI elements move by their anchored position: the layout owns the local one.
        if (auto* rect = engine::RectTransform::Of(bar)) {
            // The home is read once, before any shake from here has moved the bar. Reading it on a
            // later call could catch the bar in mid-swing and make that offset permanent.
            if (!barHomeSet_) {
                barHome_ = rect->anchoredPosition();
                barHomeSet_ = true;
            }
            if (ComfortSettings::PunchAllowed()) ShakeAnchored(rect, barHome_, 0.25f, 1.f, 10);
        }
    }
    const auto i = static_cast<std::size_t>(bossType);
    // A boss type beyond the table gives an empty name instead of reading past the array.
    if (engine::Text* name = bossNameText.Get())
        name->text = i < bossNames.size() ? bossNames[i] : std::string();
    MeterPanelController::Instance()->HideMeterPanel();
}

void BossPanelController::ShakeHealthBar() {
    engine::GameObject* bar = healthBar.Get();
    if (!bar) return;
    // Checked before the kill, so with pulses off a hit does not cut the bar's opening tween
    // short.
    if (!ComfortSettings::PunchAllowed()) return;
    engine::Transform* t = bar->transform();
    Tweens::Kill(t);
    auto seq = Tweens::NewSequence(t);
    seq.Append(Tweens::Scale(t, 1.1f, 0.15f));
    // Ending on exactly 1 also finishes the opening growth if this hit interrupted it.
    seq.Append(Tweens::Scale(t, 1.f, 0.1f));
}

void BossPanelController::BossIsDied() {
    if (engine::GameObject* panel = bossDiedPanel.Get()) {
        panel->SetActive(true);
        panel->transform()->SetLocalScale(Vec3(0.f));
        Tweens::Scale(panel->transform(), 1.f, ComfortSettings::TweenSeconds(0.35f));
    }
    if (engine::GameObject* bar = healthBar.Get()) {
        // Stops a hit pulse still running, which would otherwise pull the scale back to 1 against
        // the shrink.
        Tweens::Kill(bar->transform());
        Tweens::Scale(bar->transform(), 0.f, ComfortSettings::TweenSeconds(0.35f));
    }
    SurvivorLevelCameraController::Instance()->FollowCameraNull();
    StartRoutine(BossDiedPanelSeq());
}

engine::Task BossPanelController::BossDiedPanelSeq() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    engine::GameObject* panel = bossDiedPanel.Get();
    engine::RectTransform* rect = panel ? engine::RectTransform::Of(panel) : nullptr;
    // Taken before the first wait, so the shake and the closing move share the banner's resting
    // place.
    const Vec2 home = rect ? rect->anchoredPosition() : Vec2(0.f);
    if (!co_await engine::Seconds(0.35)) co_return;
    if (engine::GameObject* bar = healthBar.Get()) bar->SetActive(false);
    // The references are read again after each wait, because the objects may have been destroyed
    // meanwhile.
    panel = bossDiedPanel.Get();
    if (!panel || !(rect = engine::RectTransform::Of(panel))) co_return;
    if (ComfortSettings::PunchAllowed()) ShakeAnchored(rect, home, 0.25f, 1.f, 10);
    if (!co_await engine::Seconds(0.25)) co_return;
    if (panel = bossDiedPanel.Get(); panel && (rect = engine::RectTransform::Of(panel)))
        engine::UiTweens::AnchorPos(rect, home, ComfortSettings::TweenSeconds(0.25f));
}
