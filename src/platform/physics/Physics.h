#pragma once
// Queries and settings of the current runtime's physics world.
//
// Queries see the world as of the last fixed step, plus colliders enabled since
// (at their pose when enabled); SyncTransforms() brings in transforms moved
// since. They allocate nothing once warmed up.
#include <limits>
#include <span>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggers : unsigned char { Collide, Ignore };

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};  // unit, pointing out of the hit surface
    float distance = 0.f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Rays longer than this are cut to it.
    static constexpr float kMaxRayDistance = 1e6f;

    // Colliders on the mask overlapping the sphere, written to `results`; returns
    // how many (at most its size: the first ones found are kept). The order is the
    // broadphase's, which depends only on the world's history, so a replay finds
    // the same colliders in the same order. A negative or non-finite radius or
    // centre logs an error and finds nothing.
    static int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                             int layerMask = LayerMask::kEverything,
                             QueryTriggers triggers = QueryTriggers::Collide);

    // Of the first maxColliders colliders OverlapSphere would report, the one whose
    // transform position is nearest to center (squared distances; the first found
    // wins a tie); null when none overlaps. One pass, nothing to buffer.
    static Collider* NearestOverlap(const Vec3& center, float radius, int layerMask, int maxColliders,
                                    QueryTriggers triggers = QueryTriggers::Collide);

    // Closest collider on the mask that the ray enters within maxDistance.
    // Colliders the ray starts inside are not hit. A zero direction finds nothing.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = LayerMask::kEverything,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kEverything,
                        QueryTriggers triggers = QueryTriggers::Collide);

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
    // Pushes transforms moved since the last step into the world now.
    static void SyncTransforms();

    // The collision matrix lives in the layer table; these forward to it.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) {
        LayerMask::IgnoreLayerCollision(a, b, ignore);
    }
    static bool GetIgnoreLayerCollision(int a, int b) { return LayerMask::GetIgnoreLayerCollision(a, b); }
};

}  // namespace engine
