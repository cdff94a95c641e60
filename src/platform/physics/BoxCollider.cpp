/*
 * Stores edge lengths by magnitude: (-2, 1, 1) becomes (2, 1, 1).
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& s) {
    SetParams(glm::abs(s), 1);
}

}  // namespace engine
