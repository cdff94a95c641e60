#pragma once
// The damaging volume on an alien's hand weapon: the swing animation carries
// it through the player, and each entry hurts once.
#include "platform/scene/Behaviour.h"

class EnemyData;
namespace engine {
class Collider;
}

class EnemyMeleeWeapon : public engine::Behaviour {
public:
    EnemyData* data = nullptr;
    engine::Transform* player = nullptr;
    float damage = 0.f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
