#pragma once
// The pad that pays for a locked mining area; fully paid, the area opens and
// the pad goes. What was paid is kept in the record (CurrentPaidValue) when
// the jump into space asks for it and whenever the pad is disabled.
// Without a rescued worker the pad is hidden: the locked mine explains why.
#include "platform/scene/Transform.h"
#include "base/economy/MiningPaymentArea.h"
#include "core/GameEnums.h"

namespace engine {
class Transform;
}

class MiningUnlockTriggerController : public MiningPaymentArea {
public:
    ::MiningAreaType miningAreaType = ::MiningAreaType::AREA_1;
    float areaCost = 0.f;
    engine::Ref<engine::Transform> parentTransform;

    void SaveLockedMiningAreaPaidCost();
    void SetAreaCost() override;
    void Complete() override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool created_ = false;
};
