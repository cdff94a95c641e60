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

struct ColliderProxy {
    ColliderProxy(Collider& owner, ShapeKind kind);
    ~ColliderProxy();
    ColliderProxy(const ColliderProxy&) = delete;
    ColliderProxy& operator=(const ColliderProxy&) = delete;

    // Sizes the Bullet shape to placed.dims.
    void ApplyDims();
    bool InWorld() const { return id != 0; }

    Collider* owner;
    ShapeKind kind;
    std::unique_ptr<btConvexInternalShape> shape;
    btCollisionObject object;  // its own Bullet object when not a solid part of a body
    PhysicsWorld* world = nullptr;
    BodyProxy* body = nullptr;  // the body it moves with
    int child = -1;             // index in the body's compound shape (solid parts only)
    int slot = -1;              // index in the world's collider list
    std::uint32_t id = 0;       // registration serial (newer is larger); 0 outside the world
    bool objectInWorld = false;
    bool trigger = false;
    int layer = 0;
    WorldShape placed;  // world pose and size as of the last sync
    btTransform local;  // pose relative to the body (solid parts only)
    std::uint32_t seenVersion = 0;
    const Transform* seenParent = nullptr;
};

struct BodyProxy {
    explicit BodyProxy(Rigidbody& owner);
    ~BodyProxy();
    BodyProxy(const BodyProxy&) = delete;
    BodyProxy& operator=(const BodyProxy&) = delete;

    Rigidbody* owner;
    btEmptyShape empty;
    btCompoundShape compound{false, 1};
    btRigidBody body;
    PhysicsWorld* world = nullptr;
    int slot = -1;
    bool registered = false;
    bool bodyInWorld = false;
    bool kinematic = false;
    std::vector<ColliderProxy*> solids;    // compound child i is solids[i]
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
