#pragma once
// A ribbon behind a moving object: points are recorded while emitting and
// fade out over `time` seconds of game time. A time of 0 shows no trail.
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/Component.h"

namespace engine {

class TrailRenderer : public Component, public Drawable {
public:
    float time = 0.5f;
    bool emitting = true;
    float startWidth = 0.2f;
    float endWidth = 0.f;
    Color startColor{1.f};
    Color endColor{1.f, 1.f, 1.f, 0.f};
    float minVertexDistance = 0.1f;
    BlendMode blend = BlendMode::Alpha;

    TrailRenderer();

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first.
    Vec3 GetPosition(int i) const { return points_[static_cast<size_t>(i)].position; }

    // Records the object's position and drops old points (the effects system calls it each frame).
    void Simulate(float dt);
    void Collect(RenderFrame& frame) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        Vec3 position;
        float born;
    };
    std::vector<Point> points_;
    EffectBatch batch_;
    float clock_ = 0.f;
};

}  // namespace engine
