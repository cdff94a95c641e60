#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    // height is the full length including both caps; direction 0 = x, 1 = y, 2 = z.
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.f, int direction = 1)
        : Collider(ShapeKind::Capsule) {
        Set(radius, height, direction);
    }

    float radius() const { return params().x; }
    float height() const { return params().y; }
    int direction() const { return Collider::direction(); }
    void SetRadius(float r) { Set(r, height(), direction()); }
    void SetHeight(float h) { Set(radius(), h, direction()); }
    void SetDirection(int axis) { Set(radius(), height(), axis); }

private:
    // A height below twice the radius makes a sphere; an axis outside 0..2 logs and keeps y.
    void Set(float radius, float height, int direction);
};

}  // namespace engine
