#pragma once
// What OnCollisionStay receives: the other side of a solid contact and up to
// kMaxContacts points of it, seen from the receiving object.
#include "platform/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0.f};         // world position, midway between the two surfaces
    Vec3 normal{0.f};        // unit, pointing from the other collider towards the receiver
    float separation = 0.f;  // negative while the shapes overlap
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its body, if any
    GameObject* gameObject = nullptr;  // its object
    Transform* transform = nullptr;
    // The other body's velocity minus the receiver's (zero for a side without a body).
    Vec3 relativeVelocity{0.f};
    int contactCount = 0;
    ContactPoint contacts[kMaxContacts];

    const ContactPoint& GetContact(int i) const { return contacts[i]; }
};

}  // namespace engine
