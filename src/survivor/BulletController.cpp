#include "survivor/BulletController.h"

#include <algorithm>

#include "core/EventManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"
#include "survivor/IDamageable.h"

void BulletController::Initialize(engine::Transform* newTarget, float newDamage) {
    target.Reset(newTarget);
    damage = newDamage;
    if (newTarget) lastTargetPoint_ = newTarget->position();
    StartMovement();
}

void BulletController::StartMovement() {
    if (isMovingBullet) return;
    if (particleObject) particleObject->SetActive(true);
    isMovingBullet = true;
    startPoint = transform()->position();
    lerpValue = 0.f;
    InvokeRepeating(&BulletController::MoveTowardsTarget, repeatRate, repeatRate);
}

void BulletController::MoveTowardsTarget() {
    // A target gone mid-flight (pooled, destroyed) is flown to where it was last seen.
    if (const engine::Transform* t = target.Get()) lastTargetPoint_ = t->position();
    if (lerpValue < 1.f) {
        lerpValue += engine::Time::deltaTime() / std::max(travelTime, 1e-4f);
        transform()->SetPosition(glm::mix(startPoint, lastTargetPoint_, std::clamp(lerpValue, 0.f, 1.f)));
    }
    if (lerpValue >= 1.f) {
        CancelInvoke(&BulletController::MoveTowardsTarget);
        MovementComplete();
    }
}

void BulletController::MovementComplete() {
    isMovingBullet = false;
    // A target switched off during the flight (its spawner closed, back in its
    // pool) is out of play: the shot hits nothing.
    if (engine::Transform* t = target.Get(); t && t->gameObject()->activeInHierarchy())
        if (auto* damageable = t->gameObject()->GetComponent<IDamageable>()) damageable->GetDamage(damage);
    CacheObject();
}

void BulletController::CacheObject() {
    target.Reset();
    if (particleObject) particleObject->SetActive(false);
    EventManager::onGivePool.Raise(kPoolId, gameObject());
}

void BulletController::OnDisable() {
    // Back in the pool (or switched off): the next Initialize starts a fresh flight.
    CancelInvoke(&BulletController::MoveTowardsTarget);
    isMovingBullet = false;
}
