/*
 * Replays a coin animation from a layout recorded once. Awake stores where each coin rests, and
 * CountCoins puts the coins back there and gives each one its own set of delayed tweens: pop up,
 * fly, straighten and shrink. Nothing chains these steps, so their delays alone keep them in
 * order.
 */
#include "survivor/CoinRewards.h"

#include "core/Haptic.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

using engine::Tweens;
using engine::UpdateMode;

void CoinRewards::Awake() {
    // Zero counts as not set and becomes 10.
    if (coinsAmount == 0) coinsAmount = 10;
    engine::GameObject* pile = pileOfCoins.Get();
    if (!pile) return;
    const auto& children = pile->transform()->children();
    if (static_cast<int>(children.size()) > coinsAmount) {
        engine::Log::Warn("CoinRewards: {} coins in the pile but coinsAmount is {}; the extra coins stay put",
                          children.size(), coinsAmount);
    }
    // Sized by coinsAmount, not by the pile, and CountCoins stops at this size too. With 12
    // children and an amount of 10, the last two are never animated; with 6 children, four entries
    // stay unused.
    initialPos.assign(static_cast<size_t>(coinsAmount), engine::Vec2(0.f));
    initialRotation.assign(static_cast<size_t>(coinsAmount), engine::math::Identity);
    for (size_t i = 0; i < children.size() && i < initialPos.size(); ++i) {
        // A child without a RectTransform keeps a zero entry, so indices still match the children.
        if (engine::RectTransform* r = engine::RectTransform::Of(children[i]->gameObject()))
            initialPos[i] = r->anchoredPosition();
        initialRotation[i] = children[i]->localRotation();
    }
}

void CoinRewards::CountCoins() {
    engine::GameObject* pile = pileOfCoins.Get();
    engine::RectTransform* goal = target.Get();
    if (!pile) return;
    arrived_ = 0;
    const auto& children = pile->transform()->children();
    for (size_t k = 0; k < children.size() && k < initialPos.size(); ++k) {
        engine::Transform* coin = children[k];
        engine::RectTransform* rect = engine::RectTransform::Of(coin->gameObject());
        if (!rect) continue;
        // Ends tweens left from an earlier call, which would otherwise fight the new ones over the
        // same coin.
        Tweens::KillTree(coin->gameObject());
        rect->SetAnchoredPosition(initialPos[k]);
        // Coin 3 has d = 0.3: it pops at 0.3, flies from 0.8 to 1.6, and shrinks from 1.6 to 1.9.
        const float d = 0.1f * static_cast<float>(k);
        Tweens::Scale(coin, 1.f, 0.3f)
            .SetDelay(d)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(UpdateMode::Unscaled);
        // Without a target the coins pop and shrink in place, and nothing buzzes because the buzz
        // hangs on the flight's end.
        if (goal) {
            // Copied as it is, so coin and target need the same anchors and parent space for the
            // coin to land on it.
            const engine::Vec2 to = goal->anchoredPosition();
            engine::UiTweens::AnchorPos(rect, to, 0.8f)
                .SetDelay(d + 0.5f)
                .SetEase(engine::Ease::InBack)
                .SetUpdate(UpdateMode::Unscaled)
                .OnComplete([this] {
                    // The 1st, 4th, 7th ... arrival buzzes.
                    if (arrived_++ % 3 == 0)
                        vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Success);
                });
        }
        Tweens::RotateLocal(coin, engine::Vec3(0.f), 0.5f)
            .SetDelay(d + 0.5f)
            .SetEase(engine::Ease::Flash)
            .SetUpdate(UpdateMode::Unscaled);
        // The 1.3 is the flight's 0.5 delay plus its 0.8 length, so shrinking begins on landing.
        Tweens::Scale(coin, 0.f, 0.3f)
            .SetDelay(d + 1.3f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(UpdateMode::Unscaled);
    }
}
