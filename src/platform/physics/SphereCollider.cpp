/*
 * Stores the absolute radius as the first of the shape parameters.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float r) {
    SetParams(Vec3(std::abs(r), 0.f, 0.f), 1);
}

}  // namespace engine
