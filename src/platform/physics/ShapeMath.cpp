/*
 * Place turns a collider's parameters and transform into a WorldShape, and the other functions
 * answer closest-point, overlap and ray queries on it. They carry the point or ray into the
 * shape's own space where that helps, so a box is axis-aligned and a capsule runs along Y, then
 * carry the result back. The surface counts as inside throughout: touching shapes overlap, and a
 * ray that starts on the surface reports no hit. OverlapsSphere in the header handles spheres
 * itself and forwards the other kinds here.
 */
#include "platform/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"

namespace engine::shape_math {
namespace {

float Max3(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Nearest point on a capsule's core segment, which lies on local Y, so only p.y matters. With half
// 1, a p.y of 3 gives (0, 1, 0).
Vec3 ClosestOnSegment(const Vec3& p, float half) {
    return Vec3(0.f, std::clamp(p.y, -half, half), 0.f);
}

// First entry into a sphere at c; false when the ray starts inside or misses.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.f) return false;
    if (b > 0.f) return false;  // outside and pointing away
    // With d of unit length, the hit solves t*t + 2*b*t + cc = 0. Starting 5 in front of a sphere
    // of radius 1 gives b = -5, cc = 24, disc = 1 and t = 4.
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = std::max(0.f, -b - std::sqrt(disc));
    return true;
}

}  // namespace

WorldShape Place(ShapeKind kind, const Vec3& params, int direction, const Vec3& center, const Transform& t) {
    WorldShape s;
    s.kind = kind;
    // Mirrored transforms have negative scale; the absolute value keeps dims non-negative, which
    // the clamps and radius tests rely on.
    Vec3 scale = glm::abs(t.lossyScale());
    s.position = t.TransformPoint(center);
    s.rotation = t.rotation();
    switch (kind) {
        case ShapeKind::Sphere:
            s.dims = Vec3(std::abs(params.x) * Max3(scale), 0.f, 0.f);
            break;
        case ShapeKind::Box:
            s.dims = 0.5f * glm::abs(params) * scale;
            break;
        case ShapeKind::Capsule: {
            int axis = std::clamp(direction, 0, 2);
            float axisScale = scale[axis];
            float radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float r = std::abs(params.x) * radialScale;
            // The height includes both caps. Height 2 with radius 0.5 leaves a half segment of
            // 0.5; a height of at most twice the radius leaves 0, which makes the capsule a
            // sphere.
            float half = std::max(0.f, 0.5f * std::abs(params.y) * axisScale - r);
            s.dims = Vec3(r, half, 0.f);
            if (axis != 1) {
                Vec3 along(0.f);
                along[axis] = 1.f;
                // Multiplied on the right so local Y is first turned onto the chosen axis and only
                // then into the world. The queries can then treat every capsule as a Y capsule.
                s.rotation = s.rotation * math::FromToRotation(math::Up, along);
            }
            break;
        }
    }
    return s;
}

Vec3 ClosestPoint(const WorldShape& s, const Vec3& p) {
    Quat inv = glm::conjugate(s.rotation);
    Vec3 local = inv * (p - s.position);
    switch (s.kind) {
        case ShapeKind::Sphere: {
            Vec3 d = p - s.position;
            float len2 = glm::dot(d, d);
            float r = s.dims.x;
            // Besides returning inside points unchanged, this keeps a zero length out of the
            // division below.
            if (len2 <= r * r) return p;
            return s.position + d * (r / std::sqrt(len2));
        }
        case ShapeKind::Box: {
            Vec3 c = glm::clamp(local, -s.dims, s.dims);
            return s.position + s.rotation * c;
        }
        case ShapeKind::Capsule: {
            Vec3 q = ClosestOnSegment(local, s.dims.y);
            Vec3 d = local - q;
            float len2 = glm::dot(d, d);
            float r = s.dims.x;
            if (len2 <= r * r) return p;
            return s.position + s.rotation * (q + d * (r / std::sqrt(len2)));
        }
    }
    return p;
}

bool OverlapsBoxOrCapsule(const WorldShape& s, const Vec3& center, float radius) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            return OverlapsSphere(s, center, radius);
        case ShapeKind::Box: {
            Vec3 local = glm::conjugate(s.rotation) * (center - s.position);
            Vec3 d = local - glm::clamp(local, -s.dims, s.dims);
            return glm::dot(d, d) <= radius * radius;
        }
        case ShapeKind::Capsule: {
            Vec3 local = glm::conjugate(s.rotation) * (center - s.position);
            Vec3 d = local - ClosestOnSegment(local, s.dims.y);
            // Growing the capsule by the query radius reduces the test to the distance between a
            // point and the core segment.
            float r = radius + s.dims.x;
            return glm::dot(d, d) <= r * r;
        }
    }
    return false;
}

bool Raycast(const WorldShape& s, const Vec3& origin, const Vec3& direction, float maxDistance,
             float& distance, Vec3& normal) {
    Quat inv = glm::conjugate(s.rotation);
    Vec3 o = inv * (origin - s.position);
    // The direction is rotated but not translated or scaled, so it stays unit length and t is a
    // world distance.
    Vec3 d = inv * direction;
    float t = 0.f;
    Vec3 n{0.f};
    switch (s.kind) {
        case ShapeKind::Sphere:
            if (!RaySphere(o, d, Vec3(0.f), s.dims.x, t)) return false;
            n = o + d * t;
            break;
        case ShapeKind::Box: {
            const Vec3& h = s.dims;
            if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return false;
            // Slab test: the ray is inside the box once it has entered all three pairs of faces
            // and left none. From x = -5 along +X with half extent 1, it enters at 4 and leaves at
            // 6, so t is 4.
            float tNear = -1e30f, tFar = 1e30f;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to these faces never crosses them: it misses if it lies outside
                // the slab, otherwise this axis sets no limit.
                if (std::abs(d[i]) < 1e-12f) {
                    if (std::abs(o[i]) > h[i]) return false;
                    continue;
                }
                float inv_d = 1.f / d[i];
                float t0 = (-h[i] - o[i]) * inv_d;
                float t1 = (h[i] - o[i]) * inv_d;
                if (t0 > t1) std::swap(t0, t1);
                if (t0 > tNear) {
                    tNear = t0;
                    axis = i;
                }
                tFar = std::min(tFar, t1);
                if (tNear > tFar) return false;
            }
            if (axis < 0 || tNear < 0.f) return false;
            t = tNear;
            // The last slab entered gives the face that was hit, and its normal points against the
            // ray.
            n[axis] = d[axis] > 0.f ? -1.f : 1.f;
            break;
        }
        case ShapeKind::Capsule: {
            float r = s.dims.x, half = s.dims.y;
            Vec3 toAxis = o - ClosestOnSegment(o, half);
            if (glm::dot(toAxis, toAxis) <= r * r) return false;
            float best = 1e30f;
            Vec3 bestN{0.f};
            // Side of the cylinder between the cap centres.
            float a = d.x * d.x + d.z * d.z;
            // A ray nearly parallel to the axis cannot enter through the side, and dividing by
            // such a small a would be unstable; the caps decide.
            if (a > 1e-12f) {
                float b = o.x * d.x + o.z * d.z;
                float c = o.x * o.x + o.z * o.z - r * r;
                float disc = b * b - a * c;
                if (disc >= 0.f) {
                    float tc = (-b - std::sqrt(disc)) / a;
                    float y = o.y + d.y * tc;
                    // Past the cap centres the cylinder is not part of the capsule, so a hit there
                    // is left to the cap spheres.
                    if (tc >= 0.f && std::abs(y) <= half) {
                        best = tc;
                        bestN = Vec3(o.x + d.x * tc, 0.f, o.z + d.z * tc);
                    }
                }
            }
            for (float cy : {-half, half}) {
                float ts = 0.f;
                Vec3 c(0.f, cy, 0.f);
                // Whole spheres are tested, not half ones. Their inner halves lie within the
                // capsule, so the smallest entry distance is still the true one.
                if (RaySphere(o, d, c, r, ts) && ts < best) {
                    best = ts;
                    bestN = o + d * ts - c;
                }
            }
            if (best >= 1e29f) return false;
            t = best;
            n = bestN;
            break;
        }
    }
    // The outputs are written only after this check, so on a miss the caller's distance and normal
    // keep their values.
    if (t > maxDistance) return false;
    distance = t;
    normal = s.rotation * math::SafeNormalize(n);
    return true;
}

}  // namespace engine::shape_math
