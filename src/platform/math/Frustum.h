#pragma once
// Six planes of a view volume, normals pointing inwards (ax + by + cz + d >= 0 inside).
#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

namespace engine {

class Frustum {
public:
    enum Plane { kLeft, kRight, kBottom, kTop, kNear, kFar };

    Frustum() = default;
    // From a view-projection matrix with GL clip depth (-w..w).
    static Frustum FromMatrix(const Mat4& viewProjection);

    const Vec4& plane(int i) const { return planes_[i]; }
    bool Contains(const Vec3& p) const;
    // Conservative: true when the box is inside or crosses the volume.
    bool Intersects(const Bounds& b) const;
    bool IntersectsSphere(const Vec3& center, float radius) const;

private:
    Vec4 planes_[6]{};
};

}  // namespace engine
