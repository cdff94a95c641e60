#pragma once
// Internal: the Bullet side of colliders and bodies. Only physics sources
// include this; game code never sees Bullet types.
// GCC's flow warnings fire inside Bullet's inline code even though it is a system header.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/ShapeMath.h"

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld;
class Transform;

namespace detail {

// A dying world drops out of the query facade's lookup cache.
void ForgetWorld(const PhysicsWorld* world);

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What a btCollisionObject's user index says its user pointer is.
enum ProxyTag : int { kTagNone = 0, kTagCollider = 1, kTagBody = 2 };

// Our pair filter replaces Bullet's group/mask test, so the broadphase handle's
// group carries the layer bits and its mask these flags: queries reject a
// candidate without touching anything but the handle.
enum HandleFlags : int { kHandleCollider = 1, kHandleBody = 2, kHandleTrigger = 4 };

// Shapes whose size can change in place (Bullet keeps pointers to them).
struct BoxShape final : btBoxShape {
    BoxShape() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
    void SetHalfExtents(const btVector3& h) {
        m_collisionMargin = CONVEX_DISTANCE_MARGIN;
        m_implicitShapeDimensions = h - btVector3(m_collisionMargin, m_collisionMargin, m_collisionMargin);
        setSafeMargin(h);
    }
};
struct CapsuleShape final : btCapsuleShape {
    CapsuleShape() : btCapsuleShape(0.5f, 1.f) {}
    void SetSize(btScalar radius, btScalar halfSegment) {
        m_collisionMargin = radius;
        m_implicitShapeDimensions.setValue(radius, halfSegment, radius);
    }
};

struct BodyProxy;

// A collider's Bullet side. It is its own collision object when it stands alone
// (static) or is a trigger; a solid collider of a body is part of that body.
struct ColliderProxy final : btCollisionObject {
    ColliderProxy(Collider& owner, ShapeKind kind);
    ~ColliderProxy() override;
    ColliderProxy(const ColliderProxy&) = delete;
    ColliderProxy& operator=(const ColliderProxy&) = delete;

    // Sizes the Bullet shape to placed.dims.
    void ApplyDims();
    bool InWorld() const { return id != 0; }

    // Read by every query, kept together.
    std::uint32_t id = 0;  // registration serial (newer is larger); 0 outside the world
    int layer = 0;         // as of the last sync
    bool trigger = false;
    WorldShape placed;     // world pose and size as of the last sync
    Transform* transform;  // the collider's own (fixed for its life)

    Collider* owner;
    ShapeKind kind;
    std::unique_ptr<btConvexInternalShape> shape;
    PhysicsWorld* world = nullptr;
    BodyProxy* body = nullptr;  // the body it moves with
    int child = -1;             // index among the body's solid parts, -1 when it is not one
    int slot = -1;              // index in the world's collider list
    bool objectInWorld = false;
    btTransform pivotLocal;  // pose relative to the body's object (solid parts only)
    btTransform local;       // pose relative to the Bullet body (solid parts only)
    std::uint32_t seenVersion = 0;
    const Transform* seenParent = nullptr;
};

// A rigidbody's Bullet side. With one solid collider the body uses that shape and
// sits at the shape's centre (frame maps the object's pivot to it); with several
// it uses a compound of them around the pivot.
struct BodyProxy {
    explicit BodyProxy(Rigidbody& owner);
    ~BodyProxy();
    BodyProxy(const BodyProxy&) = delete;
    BodyProxy& operator=(const BodyProxy&) = delete;

    btTransform ToBody(const btTransform& objectPose) const { return objectPose * frame; }
    btTransform ToObject(const btTransform& bodyPose) const { return bodyPose * frameInv; }

    Rigidbody* owner;
    btEmptyShape empty;
    btCompoundShape compound{false, 2};
    btRigidBody body;
    btTransform frame = btTransform::getIdentity();
    btTransform frameInv = btTransform::getIdentity();
    PhysicsWorld* world = nullptr;
    int slot = -1;
    bool registered = false;
    bool bodyInWorld = false;
    bool kinematic = false;
    std::vector<ColliderProxy*> solids;    // child i is solids[i]
    std::vector<ColliderProxy*> triggers;  // triggers that follow the body
    std::uint32_t layerBits = 0;           // layers of the solid parts
    std::uint32_t collideMask = 0;         // layers they collide with
    std::uint32_t seenVersion = 0;
    bool compoundDirty = false;
    bool massDirty = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0.f};
    Quat moveRotation{1.f, 0.f, 0.f, 0.f};
    float dampedDt = -1.f;  // the dt the Bullet damping was computed for
    bool dampingDirty = true;
};

}  // namespace detail
}  // namespace engine
