#pragma once
// A boss's shot: flies straight along its muzzle's forward for a fixed
// distance (it does not home) and returns to its pool exactly once.
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class BossProjectileController : public engine::Behaviour {
public:
    float _damage = 0.f;
    float _projectileSpeed = 3.f;
    int _poolID = 0;
    engine::Ref<engine::Transform> _projectilePos;

    void Initialize(engine::Transform* projectilePos, float damage, float projectileSpeed, int poolID);
    void Fire();
    void GoPool();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;

    bool inFlight() const { return inFlight_; }

private:
    engine::Tween flight_;
    bool inFlight_ = false;
};
