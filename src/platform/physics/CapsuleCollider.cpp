/*
 * Packs radius and height into the shared parameters as x and y, by magnitude, and replaces an
 * invalid axis with y.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/log/Log.h"

namespace engine {

void CapsuleCollider::Set(float radius, float height, int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider: direction {} is not an axis (0, 1 or 2); using 1 (y)", direction);
        direction = 1;
    }
    SetParams(Vec3(std::abs(radius), std::abs(height), 0.f), direction);
}

}  // namespace engine
