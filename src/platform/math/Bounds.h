/*
 * Stores a box by its centre and half its size, and answers containment, overlap, distance and ray
 * queries from those two vectors. Corners are computed on demand; building from corners and
 * growing to include something both go through SetMinMax, which converts back. Extents are
 * expected to be non-negative.
 */
#pragma once
// Axis-aligned box as centre and half extents (renderer and collider bounds).
#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/math/Ray.h"

namespace engine {

struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};

    // This is a zero-size box at the origin, not an empty one: encapsulating points into it keeps
    // the origin inside. Start from the first point instead.
    Bounds() = default;
    // Takes the full size, like every box in the editor tools.
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) {
        Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    }

    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    // Corners 0 and 4 on an axis give centre 2 and extent 2. mn must not exceed mx, or the extent
    // turns negative and Contains rejects every point.
    void SetMinMax(const Vec3& mn, const Vec3& mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    void Encapsulate(const Vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    // Grows the size by amount on every axis.
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }

    bool Contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // Boxes that merely touch count as intersecting.
    bool Intersects(const Bounds& b) const {
        Vec3 d = glm::abs(b.center - center);
        Vec3 e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }
    float SqrDistance(const Vec3& p) const {
        Vec3 d = p - ClosestPoint(p);
        return glm::dot(d, d);
    }
    // Slab test; distance is 0 when the origin is inside.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const {
        // The interval tmin..tmax is the part of the ray inside all slabs so far; starting at 0
        // ignores what lies behind the origin.
        float tmin = 0.f, tmax = 1e30f;
        Vec3 mn = min(), mx = max();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this slab can't be divided by; it hits only if its origin already
            // lies between the two faces.
            if (std::abs(ray.direction[i]) < 1e-12f) {
                if (ray.origin[i] < mn[i] || ray.origin[i] > mx[i]) return false;
                continue;
            }
            float inv = 1.f / ray.direction[i];
            float t0 = (mn[i] - ray.origin[i]) * inv, t1 = (mx[i] - ray.origin[i]) * inv;
            // A negative direction meets the max face first, so the order is restored to entry,
            // then exit.
            if (t0 > t1) std::swap(t0, t1);
            tmin = std::max(tmin, t0);
            tmax = std::min(tmax, t1);
            if (tmin > tmax) return false;
        }
        // Measured in multiples of the direction's length, and left untouched on a miss.
        if (distance) *distance = tmin;
        return true;
    }
    // Box around this box after an affine transform.
    Bounds Transformed(const Mat4& m) const {
        Vec3 c = Vec3(m * Vec4(center, 1.f));
        Bounds b;
        b.center = c;
        // Absolute values add up each axis's reach: extents of 1 turned 45 degrees about z reach
        // 0.707 + 0.707 = 1.414 in x.
        for (int col = 0; col < 3; ++col) b.extents += glm::abs(Vec3(m[col])) * extents[col];
        return b;
    }
};

}  // namespace engine
