#pragma once
// An alien's shot: flies straight at where the player was when fired (it does
// not home) and returns to its pool exactly once, at the end of its flight or
// on hitting the player.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class EnemyProjectileController : public engine::Behaviour {
public:
    static constexpr float kFlightDistance = 10.f;

    float _damage = 0.f;
    float _projectileSpeed = 3.f;  // the flight time in seconds
    int _poolID = 0;
    engine::Ref<engine::Transform> _player;

    void Initialize(engine::Transform* player, float damage, float projectileSpeed, int poolID);
    void Fire();
    void GoPool();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;

private:
    engine::Tween flight_;
    bool inFlight_ = false;
};
