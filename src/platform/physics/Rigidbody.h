#pragma once
// A simulated body. Its colliders are the colliders on its object and on child
// objects that have no Rigidbody of their own. The body's pose is its object's
// transform (position and rotation; the centre of mass sits at the pivot).
//
// Transforms and bodies stay in sync both ways every fixed step:
//   - moving the transform from code or a tween teleports a dynamic body (its
//     velocity is kept) and moves a kinematic one smoothly, so the kinematic
//     body pushes what is in its way;
//   - after the step, dynamic bodies write their pose back to their transform.
// MovePosition/MoveRotation take effect in the next fixed step (a kinematic body
// sweeps there and pushes; a dynamic one is placed there and keeps its velocity).
// Forces added during a step are applied by the next physics step and then cleared.
#include <cstdint>
#include <memory>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyProxy;
}

enum class ForceMode : std::uint8_t {
    Force,           // mass-dependent, applied over the step
    Acceleration,    // like Force, ignoring mass
    Impulse,         // mass-dependent, immediate velocity change
    VelocityChange,  // immediate velocity change ignoring mass
};

// Frozen axes are world axes. Freezing an axis also clears the velocity along it.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // --- settings
    float mass() const { return mass_; }
    // Non-positive or non-finite masses log an error and are ignored.
    void SetMass(float m);
    // Linear drag: each step the velocity is divided by (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    // A body that stops being kinematic starts at rest.
    void SetIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // --- state (world space; angular velocity in radians per second)
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    // The simulated pose (equals the transform's after each step).
    Vec3 position() const;
    Quat rotation() const;
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // --- forces (ignored by kinematic bodies and bodies outside the world)
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`, falling off linearly to nothing at `radius` (no
    // falloff when radius is 0); upwardsModifier lowers the apparent centre of the
    // explosion by that much, which lifts bodies.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    // --- sleeping
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    bool Simulated() const;  // in the world and dynamic

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    std::unique_ptr<detail::BodyProxy> proxy_;
};

}  // namespace engine
