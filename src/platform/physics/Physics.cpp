#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Runtime.h"

namespace engine {
namespace {

// Queries do not create the world: with no collider there is nothing to find.
PhysicsWorld* World() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, int layerMask,
                           QueryTriggers triggers) {
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, results, layerMask, triggers) : 0;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = World();
    return w ? w->gravity() : Vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const Vec3& g) {
    if (Runtime* rt = Runtime::Current()) rt->GetOrAddSystem<PhysicsWorld>().SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace engine
