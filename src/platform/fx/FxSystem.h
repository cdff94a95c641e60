#pragma once
// Drives the effects (order 900): particles, trails and ropes simulate in
// the late update on game time, after the camera brains; in the render
// phase it resolves the post-processing volumes for the renderer (1000).
#include <cstdint>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/scene/System.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;
class Rope;
class PostProcessVolume;

class FxSystem final : public System {
public:
    int Order() const override { return 900; }

    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(TrailRenderer& t);
    void Remove(TrailRenderer& t);
    void Add(Rope& r);
    void Remove(Rope& r);
    void Add(PostProcessVolume& v);
    void Remove(PostProcessVolume& v);

    // The post-processing the main camera gets this frame.
    PostSettings ResolvePost() const;
    std::uint32_t NextSeed() { return ++seeds_; }

    void OnLateUpdate(float dt) override;
    void OnRender() override;

private:
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    std::vector<Rope*> ropes_;
    std::vector<PostProcessVolume*> volumes_;
    mutable std::vector<const PostProcessVolume*> sortedVolumes_;
    std::uint32_t seeds_ = 0;
};

}  // namespace engine
