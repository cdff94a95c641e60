/*
 * Flies a pooled shot along a straight relative tween and gives it back on a hit or at the end of
 * its range. Fire raises inFlight_ and GoPool lowers it, so that flag decides whether a contact
 * still counts.
 */
#include "survivor/BossProjectileController.h"

#include "core/EventManager.h"
#include "core/TAGS.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "survivor/IDamageable.h"

using engine::Vec3;

void BossProjectileController::Initialize(engine::Transform* projectilePos, float damage,
                                          float projectileSpeed, int poolID) {
    _projectilePos.Reset(projectilePos);
    _damage = damage;
    _projectileSpeed = projectileSpeed;
    _poolID = poolID;
    Fire();
}

void BossProjectileController::Fire() {
    const engine::Transform* pose = _projectilePos.Get();
    const Vec3 forward = pose ? pose->forward() : transform()->forward();
    inFlight_ = true;
    flight_.Kill();
    // The tween is speed based, so its third argument is units per second: speed 3 covers 12 units
    // at 6 per second, in 2 s.
    flight_ = engine::Tweens::Move(transform(), forward * (_projectileSpeed * 4.f), _projectileSpeed * 2.f)
                  .SetRelative()
                  .SetSpeedBased()
                  .SetEase(engine::Ease::Linear)
                  .OnComplete([this] { GoPool(); });
}

void BossProjectileController::OnTriggerEnter(engine::Collider& other) {
    if (!inFlight_ || !other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    // The collider hit may sit on a child of the player, so the damage receiver is looked up on
    // the root.
    if (auto* target = other.transform()->root()->gameObject()->GetComponent<IDamageable>())
        target->GetDamage(_damage);
    flight_.Kill();
    GoPool();
}

void BossProjectileController::GoPool() {
    // Exactly once per shot: a hit and the end of the flight may meet in one step.
    if (!inFlight_) return;
    // Lowered before the pool event, so a nested call to GoPool returns at once.
    inFlight_ = false;
    flight_.Kill();
    transform()->SetPositionAndRotation(Vec3(0.f), engine::math::Identity);
    EventManager::onGivePool.Raise(_poolID, gameObject());
}

void BossProjectileController::OnDisable() {
    flight_.Kill();
}
