#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(const Vec3& size = Vec3(1.f)) : Collider(ShapeKind::Box) { SetSize(size); }

    // Full edge lengths in local space.
    const Vec3& size() const { return params(); }
    void SetSize(const Vec3& s);
};

}  // namespace engine
