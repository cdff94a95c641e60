/*
 * Links a collider component to the physics world through its proxy. Enabling registers it with
 * the current runtime's world; disabling, destroying and the destructor unregister it if the proxy
 * still has one. Shape setters store the value first and tell the world only while the collider is
 * in it, so they also work before it is enabled.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Proxies.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {

Collider::Collider(ShapeKind kind)
    : kind_(kind), proxy_(std::make_unique<detail::ColliderProxy>(*this, kind)) {}

Collider::~Collider() {
    if (proxy_->world) proxy_->world->Unregister(*this);
}

void Collider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (proxy_->InWorld()) {
        // Held in a local so that Register does not depend on what Unregister leaves in the proxy.
        PhysicsWorld* w = proxy_->world;
        w->Unregister(*this);
        w->Register(*this);
    }
}

void Collider::SetParams(const Vec3& params, int direction) {
    params_ = params;
    direction_ = direction;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (proxy_->InWorld()) proxy_->world->ShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return proxy_->InWorld() && proxy_->body ? proxy_->body->owner : nullptr;
}

bool Collider::IsInWorld() const {
    return proxy_->InWorld();
}

WorldShape Collider::worldShape() const {
    return shape_math::Place(kind_, params_, direction_, center_, *transform());
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    return shape_math::ClosestPoint(worldShape(), p);
}

// Tests the stored placement, while ClosestPoint builds the shape from the current transform, so
// the two can differ after a move.
bool Collider::OverlapsSphere(const Vec3& center, float radius, int layerMask) const {
    const detail::ColliderProxy& p = *proxy_;
    return p.InWorld() && LayerMask::Contains(layerMask, p.layer) &&
           shape_math::OverlapsSphere(p.placed, center, radius);
}

void Collider::OnEnable() {
    if (Runtime* rt = Runtime::Current()) rt->GetOrAddSystem<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (proxy_->world) proxy_->world->Unregister(*this);
}

void Collider::OnDestroy() {
    if (proxy_->world) proxy_->world->Unregister(*this);
}

}  // namespace engine
