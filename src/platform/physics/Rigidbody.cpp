/*
 * Drives one Bullet body, held in proxy_, from setting, velocity, force and sleep calls. Enabling
 * registers the component with the PhysicsWorld; disabling, destroying or destructing it takes it
 * out again. Mass, gravity and kinematic changes are reported to that world at once, while drag
 * changes and MovePosition/MoveRotation requests only leave flags and values in proxy_. Forces go
 * straight to the body and are dropped unless Simulated() holds, whereas pose and velocity reads
 * depend on proxy_->bodyInWorld alone.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Proxies.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"

namespace engine {

using detail::ToBt;
using detail::ToQuat;
using detail::ToVec;

namespace {

// Builds a Bullet axis factor: 0 for a frozen axis, 1 for a free one. FreezePositionY alone gives
// (1, 0, 1).
btVector3 FreeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return btVector3(Has(c, x) ? 0.f : 1.f, Has(c, y) ? 0.f : 1.f, Has(c, z) ? 0.f : 1.f);
}

}  // namespace

Rigidbody::Rigidbody() : proxy_(std::make_unique<detail::BodyProxy>(*this)) {}

Rigidbody::~Rigidbody() {
    if (proxy_->world) proxy_->world->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (Runtime* rt = Runtime::Current()) rt->GetOrAddSystem<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
    if (proxy_->world) proxy_->world->Unregister(*this);
}

void Rigidbody::OnDestroy() {
    if (proxy_->world) proxy_->world->Unregister(*this);
}

bool Rigidbody::Simulated() const {
    return proxy_->bodyInWorld && !isKinematic_;
}

// ------------------------------------------------------------ settings

void Rigidbody::SetMass(float m) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(m > 0.f) || !std::isfinite(m)) {
        Log::Error("Rigidbody on \"{}\": mass {} must be positive and finite; keeping {}",
                   gameObject() ? gameObject()->name() : "", m, mass_);
        return;
    }
    mass_ = m;
    if (proxy_->world) proxy_->world->MassChanged(*this);
}

void Rigidbody::SetDrag(float d) {
    if (!(d >= 0.f)) {
        Log::Error("Rigidbody: drag {} must not be negative; keeping {}", d, drag_);
        return;
    }
    drag_ = d;
    // The new drag is not written to the body here; the flag marks its damping as out of date.
    // SetAngularDrag shares the same flag.
    proxy_->dampingDirty = true;
}

void Rigidbody::SetAngularDrag(float d) {
    if (!(d >= 0.f)) {
        Log::Error("Rigidbody: angular drag {} must not be negative; keeping {}", d, angularDrag_);
        return;
    }
    angularDrag_ = d;
    proxy_->dampingDirty = true;
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (proxy_->world) proxy_->world->GravityChanged(*this);
}

void Rigidbody::SetIsKinematic(bool on) {
    // Setting the current value again must stop here, or it would wipe the velocity of a moving
    // body and rebuild it for nothing.
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // A kinematic body's velocity only describes its last move; it is not carried over.
    proxy_->body.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    proxy_->body.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    if (proxy_->world) proxy_->world->Rebuild(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    using RC = RigidbodyConstraints;
    btRigidBody& b = proxy_->body;
    b.setLinearFactor(FreeAxes(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ));
    b.setAngularFactor(FreeAxes(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ));
    // Runs after the factors are set, because it reads them back to clear motion already under
    // way. With Y frozen, a velocity of (3, -2, 0) becomes (3, 0, 0).
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
}

// ------------------------------------------------------------ state

Vec3 Rigidbody::velocity() const {
    return proxy_->bodyInWorld ? ToVec(proxy_->body.getLinearVelocity()) : Vec3(0.f);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (isKinematic_) return;
    btRigidBody& b = proxy_->body;
    // Bullet's setLinearVelocity does not apply the linear factor itself, so without this product
    // a caller could move the body along a frozen axis.
    b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
    // A sleeping body would ignore its new velocity, so it is woken. A zero velocity gives no
    // reason to wake it.
    if (proxy_->bodyInWorld && v != Vec3(0.f)) b.activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return proxy_->bodyInWorld ? ToVec(proxy_->body.getAngularVelocity()) : Vec3(0.f);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (isKinematic_) return;
    btRigidBody& b = proxy_->body;
    b.setAngularVelocity(ToBt(w) * b.getAngularFactor());
    if (proxy_->bodyInWorld && w != Vec3(0.f)) b.activate(true);
}

Vec3 Rigidbody::position() const {
    // Outside the world the transform is the only valid pose; inside it, the body's own transform
    // is converted by ToObject first.
    if (!proxy_->bodyInWorld) return transform()->position();
    return ToVec(proxy_->ToObject(proxy_->body.getWorldTransform()).getOrigin());
}

Quat Rigidbody::rotation() const {
    if (!proxy_->bodyInWorld) return transform()->rotation();
    return ToQuat(proxy_->ToObject(proxy_->body.getWorldTransform()).getRotation());
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!proxy_->registered) {
        transform()->SetPosition(p);
        return;
    }
    // Only the latest request is kept: a second call before the request is consumed overwrites the
    // first.
    proxy_->hasMovePosition = true;
    proxy_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!proxy_->registered) {
        transform()->SetRotation(q);
        return;
    }
    proxy_->hasMoveRotation = true;
    proxy_->moveRotation = glm::normalize(q);
}

// ------------------------------------------------------------ forces

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!Simulated()) return;
    btRigidBody& b = proxy_->body;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Scaling by mass cancels Bullet's later division by it. An acceleration of 2 on a
            // mass of 3 is applied as a force of 6, which again yields 2.
            b.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
            break;
    }
    // Bullet does not wake a body when a force is applied, so a sleeping one needs this; a
    // near-zero force leaves it asleep.
    if (!f.fuzzyZero()) b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!Simulated()) return;
    btRigidBody& b = proxy_->body;
    btVector3 f = ToBt(force);
    // Bullet takes the point of application as an offset from the centre of mass, in world axes. A
    // zero offset produces no torque.
    btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // An impulse of f * mass_ changes the linear velocity by f; the spin it adds still
            // depends on the body's inertia.
            b.applyImpulse(f * mass_, rel);
            break;
    }
    if (!f.fuzzyZero()) b.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!Simulated()) return;
    btRigidBody& b = proxy_->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        // Mass-independent torque: the angular velocity it would build over one step.
        case ForceMode::Acceleration:
            // Applied at once, not accumulated as a torque. With a step of 0.02 s, a value of 10
            // adds 0.2 rad/s on each free axis it acts along.
            b.setAngularVelocity(b.getAngularVelocity() + t * Time::fixedDeltaTime() * b.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    if (!t.fuzzyZero()) b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Simulated()) return;
    Vec3 here = ToVec(proxy_->body.getCenterOfMassPosition());
    float dist = glm::length(here - position);
    if (radius > 0.f && dist > radius) return;
    // Falloff uses the real distance, not the lowered centre. With force 100 and radius 10, a body
    // 4 away gets a scale of 0.6 and a push of 60.
    float scale = radius > 0.f ? 1.f - dist / radius : 1.f;
    // Only the direction uses the lowered centre. For a body 2 to the side and a modifier of 2,
    // the push points up at 45 degrees.
    Vec3 from = position - math::Up * upwardsModifier;
    Vec3 dir = math::SafeNormalize(here - from);
    // A body exactly at the apparent centre has no direction to be pushed in, so it goes straight
    // up.
    if (dir == Vec3(0.f)) dir = math::Up;
    AddForce(dir * (force * scale), mode);
}

// ------------------------------------------------------------ sleeping

bool Rigidbody::IsSleeping() const {
    // Kinematic bodies and bodies outside the world report false, since Simulated() fails for
    // them.
    return Simulated() && !proxy_->body.isActive();
}

void Rigidbody::Sleep() {
    if (!Simulated()) return;
    btRigidBody& b = proxy_->body;
    // Velocities are cleared before the state changes, so a later WakeUp starts the body from
    // rest.
    b.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    b.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (Simulated()) proxy_->body.activate(true);
}

}  // namespace engine
