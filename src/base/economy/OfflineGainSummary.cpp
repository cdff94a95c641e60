/*
 * Shows a card with the offline mining gain once, on the first update, and closes it on a tap or
 * after a delay. Update drives everything: it reads the manager's gain, calls Open, then watches
 * input and the clock until Close. Timing and tweens use unscaled time, so a changed time scale
 * does not hold the card up.
 */
#include "base/economy/OfflineGainSummary.h"

#include <cmath>

#include <fmt/format.h>

#include "base/economy/MineAreaManager.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

std::string OfflineGainSummary::FormatDuration(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    // The cap, roughly a hundred years, keeps the cast to an integer in range for absurd inputs.
    const auto total = static_cast<long long>(std::min(seconds, 3.15e9));
    // 7500 seconds gives h 2 and m 125 % 60 = 5, shown as "2h 05m"; 93600 seconds is 26 hours,
    // shown as "1d 02h".
    const long long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    if (h >= 24) return fmt::format("{}d {:02}h", h / 24, h % 24);
    if (h > 0) return fmt::format("{}h {:02}m", h, m);
    if (m > 0) return fmt::format("{}m {:02}s", m, s);
    return fmt::format("{}s", s);
}

void OfflineGainSummary::Open(double pieces, double seconds) {
    if (engine::Text* t = piecesText.Get())
        t->text = fmt::format("+{} pieces mined", static_cast<long long>(std::floor(pieces)));
    if (engine::Text* t = timeText.Get()) t->text = "You were away " + FormatDuration(seconds);
    if (engine::Transform* p = panel.Get()) {
        p->gameObject()->SetActive(true);
        p->SetLocalScale(engine::Vec3(0.6f));
        // Ends a closing tween that may still be shrinking the panel, so the two do not fight over
        // its scale.
        engine::Tweens::Kill(p);
        engine::Tweens::Scale(p, 1.f, 0.3f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(engine::UpdateMode::Unscaled);
    }
    open_ = true;
    openedAt_ = engine::Time::unscaledTime();
}

void OfflineGainSummary::Close() {
    if (!open_) return;
    // Cleared before the tween starts, so further taps during the shrink do not restart it.
    open_ = false;
    engine::Transform* p = panel.Get();
    if (!p) return;
    engine::Tweens::Kill(p);
    // The callback looks the panel up again through the Ref and skips the hiding step if it gets
    // null.
    engine::Ref<engine::Transform> ref(p);
    engine::Tweens::Scale(p, 0.f, 0.2f)
        .SetEase(engine::Ease::InBack)
        .SetUpdate(engine::UpdateMode::Unscaled)
        .OnComplete([ref] {
            if (engine::Transform* t = ref.Get()) t->gameObject()->SetActive(false);
        });
}

void OfflineGainSummary::Update() {
    // The manager grants the gain in its start-up, which runs before the first update.
    if (!checked_) {
        checked_ = true;
        MineAreaManager* manager = MineAreaManager::Instance();
        // Less than one whole piece would read "+0": not worth a card.
        if (manager->LastOfflineGain() >= 1.0)
            Open(manager->LastOfflineGain(), manager->LastOfflineSeconds());
        return;
    }
    if (!open_) return;
    const bool tapped = engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 0;
    if (tapped || engine::Time::unscaledTime() - openedAt_ >= showSeconds) Close();
}
