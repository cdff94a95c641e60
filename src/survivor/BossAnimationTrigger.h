#pragma once
// Receives the boss's attack animation events and throws its volleys.
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

class BossStateMachine;

class BossAnimationTrigger : public engine::Behaviour {
public:
    engine::Ref<BossStateMachine> bossSM;

    void Awake() override;
    void Fire();
    void ThrowFirstProjectiles();
    void ThrowSecondProjectiles();
};
