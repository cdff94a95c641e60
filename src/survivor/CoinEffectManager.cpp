#include "survivor/CoinEffectManager.h"

#include "core/EventManager.h"
#include "core/POOL.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

void CoinEffectManager::PlayCoinJumpEffect(const engine::Vec3& startPosition, const engine::Vec3& endPosition,
                                           float duration, float jumpPower, int coinCount) {
    (void)coinCount;
    constexpr int kCoins = 15;
    for (int i = 0; i < kCoins; ++i) {
        engine::GameObject* coin = EventManager::onTakePool.Raise(POOL::GEM);
        if (!coin) return;  // the pool logged it
        engine::Transform* t = coin->transform();
        t->SetPosition(startPosition);
        t->SetLocalScale(scale);
        engine::Tweens::Jump(t, endPosition, jumpPower, 1, duration)
            .SetDelay(0.02f * static_cast<float>(i))
            .OnComplete([coin] { EventManager::onGivePool.Raise(POOL::GEM, coin); });
    }
}
