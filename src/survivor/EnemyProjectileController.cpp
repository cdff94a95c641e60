/*
 * Carries one pooled shot from launch to return. Initialize stores the shot's values and fires at
 * once; a linear tween moves it, and either the tween's end or a hit on the player leads to
 * GoPool. The inFlight_ flag ties these together, so that whichever comes first ends the shot.
 */
#include "survivor/EnemyProjectileController.h"

#include "core/EventManager.h"
#include "core/TAGS.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "survivor/IDamageable.h"

using engine::Vec3;

void EnemyProjectileController::Initialize(engine::Transform* player, float damage, float projectileSpeed,
                                           int poolID) {
    _player.Reset(player);
    _damage = damage;
    _projectileSpeed = projectileSpeed;
    _poolID = poolID;
    Fire();
}

void EnemyProjectileController::Fire() {
    Vec3 direction(0.f);
    if (const engine::Transform* p = _player.Get()) {
        const Vec3 d = p->position() - transform()->position();
        const float length = glm::length(d);
        // A shot fired from the player's very position keeps a zero direction: it stays in place
        // for the flight time and then returns.
        if (length >= 1e-5f) direction = d / length;
    }
    inFlight_ = true;
    flight_.Kill();
    // The last argument is a duration: 10 units in 3 s is about 3.3 units per second, and a larger
    // value makes a slower shot.
    flight_ = engine::Tweens::Move(transform(), transform()->position() + direction * kFlightDistance,
                                   _projectileSpeed)
                  .SetEase(engine::Ease::Linear)
                  .OnComplete([this] { GoPool(); });
}

void EnemyProjectileController::OnTriggerEnter(engine::Collider& other) {
    if (!inFlight_ || !other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    if (auto* target = other.transform()->root()->gameObject()->GetComponent<IDamageable>())
        target->GetDamage(_damage);
    flight_.Kill();
    GoPool();
}

void EnemyProjectileController::GoPool() {
    // Exactly once per shot: a hit and the end of the flight may meet in one step.
    if (!inFlight_) return;
    // Lowered before the pool is told, so a second call during the hand-over returns early.
    inFlight_ = false;
    flight_.Kill();
    transform()->SetPositionAndRotation(Vec3(0.f), engine::math::Identity);
    EventManager::onGivePool.Raise(_poolID, gameObject());
}

void EnemyProjectileController::OnDisable() {
    // Switched off with its level part: the flight ends with the object.
    flight_.Kill();
}
