#pragma once
// On a ranged alien's model: its throw animation calls "Fire" at the release,
// which starts the alien's ranged attack (one shot per throw).
#include "platform/scene/Behaviour.h"

class EnemyStateMachine;

class EnemyAnimationTrigger : public engine::Behaviour {
public:
    EnemyStateMachine* enemyStateMachine = nullptr;

    void Fire();
    void Awake() override;
};
