#pragma once
// The physics system (order 100): one Bullet world per runtime, created by the
// first Rigidbody or Collider that is enabled. Each fixed step, after FixedUpdate
// and the fixed-step tweens and routines:
//   1 transforms moved by code or tweens are pushed into the world;
//   2 Bullet steps once by the fixed dt;
//   3 dynamic bodies write their poses back to their transforms;
//   4 contact changes are delivered: every OnTriggerExit, then every OnTriggerEnter,
//     then OnTriggerStay and OnCollisionStay for every contact that lasts (the
//     step a contact starts counts), each group in a stable order.
// A callback may switch colliders off or deactivate objects: an event that has
// started reaches all its receivers; events not yet started for a collider that
// left the world are dropped; exits caused during delivery follow the event that
// caused them.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/System.h"

class btBroadphaseInterface;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    int Order() const override { return 100; }
    void OnFixedStep(float fixedDt) override;

    int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, int layerMask,
                      QueryTriggers triggers);
    Collider* NearestOverlap(const Vec3& center, float radius, int layerMask, int maxColliders,
                             QueryTriggers triggers);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggers triggers);
    void SyncTransforms();
    const Vec3& gravity() const;
    void SetGravity(const Vec3& g);

    // Live contacts after the last step (trigger and solid), for tests and tools.
    int ContactCount() const;
    // The Bullet broadphase itself, for tools and benchmarks that query it directly.
    btBroadphaseInterface& BulletBroadphase();

    // --- called by the components
    void Register(Collider& c);
    void Unregister(Collider& c);
    void ShapeChanged(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    // Kinematic flag changed: the body leaves Bullet and comes back.
    void Rebuild(Rigidbody& rb);
    void MassChanged(Rigidbody& rb);
    void GravityChanged(Rigidbody& rb);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
