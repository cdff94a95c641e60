#pragma once
// Anything besides mesh renderers that adds to a frame (particles, trails,
// ropes). Register with RenderSystem::Add while enabled; Collect runs in the
// render phase after culling set-up, with frame.camera filled in.
namespace engine {

struct RenderFrame;

class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Collect(RenderFrame& frame) = 0;
};

}  // namespace engine
