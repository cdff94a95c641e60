#pragma once
// The pile of coin images that fly to the money counter after a sale.
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class CoinRewards : public MonoSingleton<CoinRewards> {
public:
    // Its children are the coin images.
    engine::Ref<engine::GameObject> pileOfCoins;
    engine::Ref<engine::RectTransform> target;
    std::vector<engine::Vec2> initialPos;
    std::vector<engine::Quat> initialRotation;
    int coinsAmount = 0;

    void Awake() override;
    void CountCoins();
};
