/*
 * Extracts six clip planes from a matrix and tests points, boxes and spheres against them,
 * rejecting a shape once it lies wholly behind one plane.
 */
#include "platform/math/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Rows of the matrix (GLM stores columns).
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    // Clip space requires -w <= x, so row 3 plus row 0 is non-negative inside; the other planes
    // follow likewise.
    f.planes_[kLeft] = r3 + r0;
    f.planes_[kRight] = r3 - r0;
    f.planes_[kBottom] = r3 + r1;
    f.planes_[kTop] = r3 - r1;
    f.planes_[kNear] = r3 + r2;
    f.planes_[kFar] = r3 - r2;
    for (auto& p : f.planes_) {
        float len = glm::length(Vec3(p));
        // Unit normals make the plane value a true distance, which the sphere radius is compared
        // with.
        if (len > 0.f) p /= len;
    }
    return f;
}

bool Frustum::Contains(const Vec3& p) const {
    for (const auto& pl : planes_)
        if (glm::dot(Vec3(pl), p) + pl.w < 0.f) return false;
    return true;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& pl : planes_) {
        Vec3 n(pl);
        // The box's reach along the normal, so the test uses its innermost corner.
        float r = glm::dot(b.extents, glm::abs(n));
        if (glm::dot(n, b.center) + pl.w + r < 0.f) return false;
    }
    return true;
}

bool Frustum::IntersectsSphere(const Vec3& c, float radius) const {
    for (const auto& pl : planes_)
        if (glm::dot(Vec3(pl), c) + pl.w < -radius) return false;
    return true;
}

}  // namespace engine
