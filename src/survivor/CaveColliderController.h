#pragma once
// A trigger volume at a boss zone: the player entering it turns the meter to that boss.
#include "core/GameEnums.h"
#include "platform/scene/Behaviour.h"

class CaveColliderController : public engine::Behaviour {
public:
    BossType bossType = BossType::Boss_Fire;
    void OnTriggerEnter(engine::Collider& other) override;
};
