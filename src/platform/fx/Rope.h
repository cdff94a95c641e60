#pragma once
// A hanging rope between a fixed anchor and a movable end (Verlet points
// with length constraints). The anchor is this object unless `anchor` is set;
// both ends are pinned to their transforms every step, so the end follows
// whatever moves it (a tween, a body, a parent). Drawn as a lit tube.
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace engine {

class Rope : public Component, public Drawable {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    Ref<Transform> anchor;  // null: this object
    Ref<Transform> end;     // null: the rope hangs free from the anchor
    int segments = 16;
    // Rest length; 0 takes the anchor-to-end distance when the rope starts (times slack).
    float length = 0.f;
    float slack = 1.05f;
    float gravity = 9.81f;
    float damping = 0.02f;  // fraction of velocity lost per step
    int iterations = 16;
    float radius = 0.04f;
    int sides = 6;
    Color color{0.22f, 0.22f, 0.25f, 1.f};
    std::shared_ptr<Material> material;  // null: a matte material of `color`
    bool castShadows = true;

    // Points from the anchor to the end (segments + 1 of them).
    const std::vector<Vec3>& points() const { return points_; }
    // Lays the rope straight between its ends again.
    void ResetPoints();

    // Advances the simulation in fixed sub-steps (the effects system calls it each frame).
    void Simulate(float dt);
    void Collect(RenderFrame& frame) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 AnchorPosition() const;
    void Step(float h);

    std::vector<Vec3> points_, previous_;
    float restLength_ = 0.f;
    float carry_ = 0.f;
    Mesh tube_;
    std::vector<Vec3> smooth_;
    std::shared_ptr<Material> ownMaterial_;
};

}  // namespace engine
