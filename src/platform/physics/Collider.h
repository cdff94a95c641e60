#pragma once
// Base of the sphere, box and capsule colliders. A collider takes part in the
// physics world while it is enabled on an active object; it moves with the
// nearest Rigidbody on its own object or an ancestor, or stands still on its own
// (a static collider, which code and tweens may still move).
//
// Contacts and triggers (delivered after each physics step, see PhysicsWorld.h):
//   - OnTriggerEnter/Stay/Exit(other) go to the active, enabled components of both
//     objects (and of the object of the Rigidbody each collider moves with) when at
//     least one collider is a trigger and at least one side has a Rigidbody.
//   - OnCollisionStay(collision) goes out every step two solid colliders touch,
//     when at least one side has a non-kinematic Rigidbody.
//   - Leaving the world (collider switched off, object deactivated or destroyed)
//     ends every contact of the collider at once and sends OnTriggerExit for each
//     trigger contact it had, to whichever receivers are still active and enabled.
#include <memory>

#include "platform/math/Math.h"
#include "platform/physics/ShapeMath.h"
#include "platform/scene/Component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderProxy;
}

class Collider : public Component {
public:
    ~Collider() override;

    ShapeKind shapeKind() const { return kind_; }
    // Offset of the shape in the object's local space (scaled with it).
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    bool isTrigger() const { return isTrigger_; }
    // Changing it takes the collider out of the world and back in (its contacts end).
    void SetIsTrigger(bool trigger);

    // The body this collider moves with while it is in the world, else null.
    Rigidbody* attachedRigidbody() const;
    bool IsInWorld() const;
    // The shape as placed by the current transform.
    WorldShape worldShape() const;
    // The point of the collider nearest to p (p itself when it is inside).
    Vec3 ClosestPoint(const Vec3& p) const;
    // The test a sphere query makes of this one collider (in the world, on a
    // layer of the mask, as placed by the last sync): watching one known body
    // costs a shape test instead of a search of the world.
    bool OverlapsSphere(const Vec3& center, float radius, int layerMask) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ShapeKind kind);
    // Shape parameters: sphere (radius), box (size), capsule (radius, height); direction for capsules.
    void SetParams(const Vec3& params, int direction);
    const Vec3& params() const { return params_; }
    int direction() const { return direction_; }

private:
    friend class PhysicsWorld;
    void ShapeChanged();

    ShapeKind kind_;
    Vec3 params_{0.f};
    int direction_ = 1;
    Vec3 center_{0.f};
    bool isTrigger_ = false;
    std::unique_ptr<detail::ColliderProxy> proxy_;
};

}  // namespace engine
