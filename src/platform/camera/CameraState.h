#pragma once
// The pose a virtual camera asks for, and what the brain blends.
#include "platform/math/Math.h"

namespace engine {

struct CameraState {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
        return {math::Lerp(a.position, b.position, t), math::Slerp(a.rotation, b.rotation, t),
                math::Lerp(a.fieldOfView, b.fieldOfView, t)};
    }
};

}  // namespace engine
