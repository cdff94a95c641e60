#include "survivor/CoinRewards.h"

#include "core/Haptic.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

void CoinRewards::Awake() {
    if (coinsAmount == 0) coinsAmount = 10;
    initialPos.assign(static_cast<std::size_t>(coinsAmount), engine::Vec2(0.f));
    initialRotation.assign(static_cast<std::size_t>(coinsAmount), engine::math::Identity);
    engine::GameObject* pile = pileOfCoins.Get();
    if (!pile) return;
    const auto& coins = pile->transform()->children();
    for (std::size_t i = 0; i < coins.size() && i < initialPos.size(); ++i) {
        if (auto* r = engine::RectTransform::Of(coins[i]->gameObject()))
            initialPos[i] = r->anchoredPosition();
        initialRotation[i] = coins[i]->localRotation();
    }
}

void CoinRewards::CountCoins() {
    engine::GameObject* pile = pileOfCoins.Get();
    engine::RectTransform* to = target.Get();
    if (!pile || !to) return;
    const auto& coins = pile->transform()->children();
    using engine::Ease;
    using engine::Tweens;
    using engine::UpdateMode;
    for (std::size_t k = 0; k < coins.size() && k < initialPos.size(); ++k) {
        engine::Transform* coin = coins[k];
        Tweens::Kill(coin);
        if (auto* r = engine::RectTransform::Of(coin->gameObject())) r->SetAnchoredPosition(initialPos[k]);
        coin->SetLocalRotation(initialRotation[k]);
        coin->SetLocalScale(engine::Vec3(0.f));
        const float d = 0.1f * static_cast<float>(k);
        Tweens::Scale(coin, 1.f, 0.3f).SetDelay(d).SetEase(Ease::OutBack).SetUpdate(UpdateMode::Unscaled);
        const bool buzz = k % 3 == 0;
        Tweens::Move(coin, to->transform()->position(), 0.8f)
            .SetDelay(d + 0.5f)
            .SetEase(Ease::InBack)
            .SetUpdate(UpdateMode::Unscaled)
            .OnComplete([buzz] {
                if (buzz) vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Success);
            });
        Tweens::RotateLocal(coin, engine::math::Identity, 0.5f)
            .SetDelay(d + 0.5f)
            .SetEase(Ease::Flash)
            .SetUpdate(UpdateMode::Unscaled);
        Tweens::Scale(coin, 0.f, 0.3f)
            .SetDelay(d + 1.3f)
            .SetEase(Ease::OutBack)
            .SetUpdate(UpdateMode::Unscaled);
    }
}
