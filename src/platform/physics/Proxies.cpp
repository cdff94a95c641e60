/*
 * Builds the Bullet objects behind colliders and rigidbodies, and resizes collider shapes in
 * place. A collider's shape starts at a default size until ApplyDims copies placed.dims into it.
 * Both proxies must leave the world before destruction, because its lists hold raw pointers to
 * them.
 */
#include "platform/physics/Proxies.h"

#include "platform/log/Assert.h"

namespace engine::detail {

ColliderProxy::ColliderProxy(Collider& o, ShapeKind k) : transform(nullptr), owner(&o), kind(k) {
    pivotLocal.setIdentity();
    local.setIdentity();
    switch (k) {
        case ShapeKind::Sphere:
            shape = std::make_unique<btSphereShape>(0.5f);
            break;
        case ShapeKind::Box:
            shape = std::make_unique<BoxShape>();
            break;
        case ShapeKind::Capsule:
            shape = std::make_unique<CapsuleShape>();
            break;
    }
    shape->setUserPointer(this);
    setCollisionShape(shape.get());
    setUserPointer(this);
    // Tells which proxy type the untyped user pointer must be cast back to.
    setUserIndex(kTagCollider);
    setFriction(0.6f);
    placed.kind = k;
}

ColliderProxy::~ColliderProxy() {
    ENGINE_ASSERT(id == 0 && !objectInWorld, "a collider was freed while still in the physics world");
}

void ColliderProxy::ApplyDims() {
    // Bullet dislikes degenerate shapes; a collider scaled to nothing keeps a speck.
    constexpr float kMin = 1e-4f;
    const Vec3& d = placed.dims;
    switch (kind) {
        case ShapeKind::Sphere:
            static_cast<btSphereShape&>(*shape).setUnscaledRadius(std::max(d.x, kMin));
            break;
        case ShapeKind::Box:
            // Half extents of (0, 0.5, 2) become (0.0001, 0.5, 2).
            static_cast<BoxShape&>(*shape).SetHalfExtents(
                btVector3(std::max(d.x, kMin), std::max(d.y, kMin), std::max(d.z, kMin)));
            break;
        case ShapeKind::Capsule:
            // Only the radius has a floor: a half segment of 0 just leaves a sphere.
            static_cast<CapsuleShape&>(*shape).SetSize(std::max(d.x, kMin), d.y);
            break;
    }
}

// The member empty is declared before body, so it is already built when body takes its address.
BodyProxy::BodyProxy(Rigidbody& o) : owner(&o), body(1.f, nullptr, &empty, btVector3(0.1f, 0.1f, 0.1f)) {
    body.setUserPointer(this);
    body.setUserIndex(kTagBody);
    body.setFriction(0.6f);
    body.setRestitution(0.f);
    body.setSleepingThresholds(0.1f, 0.1f);
    // Keeps Bullet from overwriting this body's gravity when it is added or world gravity changes.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

BodyProxy::~BodyProxy() {
    ENGINE_ASSERT(!bodyInWorld, "a rigidbody was freed while still in the physics world");
}

}  // namespace engine::detail
