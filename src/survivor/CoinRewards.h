#pragma once
// A pile of coin images that pops up, flies to a target (a money counter) one
// after another and shrinks away; all on unscaled time.
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

namespace engine {
class RectTransform;
}

class CoinRewards : public MonoSingleton<CoinRewards> {
public:
    engine::Ref<engine::GameObject> pileOfCoins;
    engine::Ref<engine::RectTransform> target;
    std::vector<engine::Vec2> initialPos;
    std::vector<engine::Quat> initialRotation;
    int coinsAmount = 0;

    void Awake() override;
    void CountCoins();

private:
    int arrived_ = 0;
};
