#pragma once
// Exact geometry of the three collider shapes in world space, used by the
// queries (overlap, ray, closest point). Bullet finds the candidates; these
// functions decide, so query results do not depend on collision margins.
#include <cstdint>

#include "platform/math/Math.h"

namespace engine {

class Transform;

enum class ShapeKind : std::uint8_t { Sphere, Box, Capsule };

// A shape placed in the world. dims: sphere (radius, -, -), box (half extents),
// capsule (radius, half distance between the cap centres, -); a capsule runs
// along its local Y.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 dims{0.f};
};

namespace shape_math {

// params: sphere (radius), box (size), capsule (radius, height, -); direction is
// the capsule's axis (0 x, 1 y, 2 z). Scale comes from the transform: a sphere
// takes the largest axis, a box each axis, a capsule its axis for the height and
// the larger other axis for the radius.
WorldShape Place(ShapeKind kind, const Vec3& params, int direction, const Vec3& center, const Transform& t);

// The point of the shape nearest to p (p itself when p is inside).
Vec3 ClosestPoint(const WorldShape& s, const Vec3& p);
bool OverlapsBoxOrCapsule(const WorldShape& s, const Vec3& center, float radius);
// Inline: queries call it for every candidate, and most colliders are spheres.
inline bool OverlapsSphere(const WorldShape& s, const Vec3& center, float radius) {
    if (s.kind != ShapeKind::Sphere) return OverlapsBoxOrCapsule(s, center, radius);
    Vec3 d = center - s.position;
    float r = radius + s.dims.x;
    return glm::dot(d, d) <= r * r;
}
// First entry of the ray (unit direction) into the shape within maxDistance. A ray
// that starts inside the shape does not hit it.
bool Raycast(const WorldShape& s, const Vec3& origin, const Vec3& direction, float maxDistance,
             float& distance, Vec3& normal);

}  // namespace shape_math
}  // namespace engine
