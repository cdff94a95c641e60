#pragma once
// A half-line: origin plus unit direction. Shared by camera picking and physics ray casts.
#include "platform/math/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};

    Ray() = default;
    // The direction is normalised; a zero direction becomes +Z.
    Ray(const Vec3& o, const Vec3& d) : origin(o) {
        Vec3 n = math::SafeNormalize(d);
        direction = glm::dot(n, n) > 0.f ? n : math::Forward;
    }
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
