/*
 * Takes coins from the GEM pool and sends each on a delayed jump, whose completion gives it back.
 * The unnamed last parameter is ignored; kCoins sets the size of the burst.
 */
#include "survivor/CoinEffectManager.h"

#include "core/EventManager.h"
#include "core/POOL.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

void CoinEffectManager::PlayCoinJumpEffect(engine::Vec3 startPosition, engine::Vec3 endPosition,
                                           float duration, float jumpPower, int) {
    for (int i = 0; i < kCoins; ++i) {
        engine::GameObject* coin = EventManager::onTakePool.Raise(POOL::GEM);
        if (!coin) return;  // the pool logged it; the burst is just smaller
        coin->transform()->SetPosition(startPosition);
        coin->transform()->SetLocalScale(scale);
        // Starts are 0.02 seconds apart, so the fifteenth coin leaves at 0.28.
        engine::Tweens::Jump(coin->transform(), endPosition, jumpPower, 1, duration)
            .SetDelay(static_cast<float>(i) * 0.02f)
            .OnComplete([coin] { EventManager::onGivePool.Raise(POOL::GEM, coin); });
    }
}
