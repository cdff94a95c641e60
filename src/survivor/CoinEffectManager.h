#pragma once
// The base level's coin burst: 15 pooled coins (pool id GEM) jump one after
// another from a start to an end point and go back to their pool on landing.
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/tween/Sequence.h"

class CoinEffectManager : public MonoSingleton<CoinEffectManager> {
public:
    static constexpr int kCoins = 15;

    int coinPoolIndex = 1;  // not read: the coins always come from pool GEM
    engine::Vec3 scale{1.f};
    engine::Sequence coinEffectSequence;  // not used

    void PlayCoinJumpEffect(engine::Vec3 startPosition, engine::Vec3 endPosition, float duration,
                            float jumpPower, int coinCount);
};
