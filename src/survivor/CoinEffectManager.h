#pragma once
// Coins that jump from one world point to another (the sale on the base
// level). The coins are pooled (pool id 1) and go back when they land.
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"

class CoinEffectManager : public MonoSingleton<CoinEffectManager> {
public:
    // Not read: the coins always come from pool id 1.
    int coinPoolIndex = 1;
    engine::Vec3 scale{0.3f};

    // 15 coins whatever coinCount is, one every 0.02 s.
    void PlayCoinJumpEffect(const engine::Vec3& startPosition, const engine::Vec3& endPosition,
                            float duration, float jumpPower, int coinCount);
};
