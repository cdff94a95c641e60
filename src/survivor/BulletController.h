#pragma once
// The player's bullet: always arrives after travelTime seconds, following a
// moving target, then deals its damage and returns to pool 0.
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BulletController : public engine::Behaviour {
public:
    static constexpr int kPoolId = 0;

    float travelTime = 1.f;
    float repeatRate = 0.01f;
    engine::GameObject* particleObject = nullptr;  // the trail
    engine::Ref<engine::Transform> target;
    float damage = 0.f;
    engine::Vec3 startPoint{0.f};
    float lerpValue = 0.f;
    bool isMovingBullet = false;

    void Initialize(engine::Transform* target, float damage);
    void StartMovement();
    void MoveTowardsTarget();
    void MovementComplete();
    void CacheObject();

    void OnDisable() override;

private:
    engine::Vec3 lastTargetPoint_{0.f};
};
