#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : Collider(ShapeKind::Sphere) { SetRadius(radius); }

    float radius() const { return params().x; }
    // Negative radii are taken as their size.
    void SetRadius(float r);
};

}  // namespace engine
