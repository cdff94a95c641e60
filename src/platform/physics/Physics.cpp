#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Runtime.h"

namespace engine {
namespace {

// The last world found, for the runtime it belongs to; a world forgets itself
// here when it dies, so a later runtime at the same address finds its own.
Runtime* g_cachedRuntime = nullptr;
PhysicsWorld* g_cachedWorld = nullptr;

// Queries do not create the world: with no collider there is nothing to find.
PhysicsWorld* World() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (rt == g_cachedRuntime) return g_cachedWorld;
    PhysicsWorld* w = rt->GetSystem<PhysicsWorld>();
    if (w) {
        g_cachedRuntime = rt;
        g_cachedWorld = w;
    }
    return w;
}

}  // namespace

namespace detail {
void ForgetWorld(const PhysicsWorld* world) {
    if (g_cachedWorld == world) {
        g_cachedRuntime = nullptr;
        g_cachedWorld = nullptr;
    }
}
}  // namespace detail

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

Collider* Physics::NearestOverlap(const Vec3& center, float radius, int layerMask, int maxColliders,
                                  QueryTriggers triggers) {
    PhysicsWorld* w = World();
    return w ? w->NearestOverlap(center, radius, layerMask, maxColliders, triggers) : nullptr;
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
