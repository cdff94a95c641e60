#pragma once
// The renderer as a runtime system (order 1000, the last in the render
// phase). Each frame it gathers a RenderFrame from the main camera, the
// enabled lights, renderers and drawables (culling, sorting, shadow set-up)
// and hands it to its backend. Without a window the backend is NullBackend:
// all gathering still happens, only drawing is skipped.
//
// Components register themselves while enabled; the system is added lazily.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/System.h"

namespace engine {

class MeshRenderer;
struct RenderGroup;
struct Skeleton;
class Camera;
class Transform;
class Light;
class Drawable;

class RenderSystem final : public System {
public:
    RenderSystem();
    ~RenderSystem() override;
    int Order() const override { return 1000; }

    // Null restores the headless backend.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }

    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    // A registered renderer joined or left a group, or its object changed layer.
    void GroupChanged(MeshRenderer& r);
    void LayerChanged(MeshRenderer& r);
    void SkeletonChanged(MeshRenderer& r);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(Drawable& d);
    void Remove(Drawable& d);

    // Post-processing for the next rendered frame (the post-process stack sets it each frame).
    void SetPostProcess(const PostSettings& p) { pendingPost_ = p; }

    // Fills a frame from the current scene state without drawing it.
    void Gather(RenderFrame& frame);
    // The frame drawn last (for tests and statistics).
    const RenderFrame& lastFrame() const { return frame_; }
    const RenderStats& stats() const { return frame_.stats; }
    size_t rendererCount() const { return renderers_.size(); }

    void OnRender() override;

private:
    // What the gathering loop needs of a renderer before touching it, kept
    // dense beside renderers_: a culled group's parts, or parts on a layer the
    // camera leaves out, are skipped without a cache miss each.
    struct Slot {
        RenderGroup* group = nullptr;
        const Transform* transform = nullptr;  // the renderer's, fixed for its life
        int layer = 0;
        Skeleton* skeleton = nullptr;
    };
    // Counts a skeleton's bones in the frame's room for palettes while any
    // registered renderer is posed by it.
    void CountSkeleton(Skeleton* s, bool add);
    // The palette of `skeleton` in this frame, written on its first use:
    // where it starts in frame.bones, or -1 when it cannot pose `needed` bones.
    std::int32_t Palette(RenderFrame& frame, Skeleton& skeleton, int needed, const MeshRenderer& r);
    // Whether a box of one of a skinned renderer's bones (its skeleton's, if
    // it has them, asked once a frame) is inside every plane in `mask`; from
    // `growFrom` on the boxes grow by `reach`. `cast` picks the answer kept.
    bool SeenByBones(const MeshRenderer& r, const Vec4* planes, std::uint32_t mask, int growFrom, float reach,
                     bool cast);
    bool Registered(const MeshRenderer& r) const;
    void SetUpShadows(RenderFrame& frame);
    static void FillView(const Camera& cam, CameraView& view);
    void GatherOffscreen(RenderFrame& frame);
    void SortByDepth(std::vector<MeshDraw>& draws, bool farFirst);
    // A draw's depth in the high half, mapped so that unsigned order is float
    // order, and its gathering index in the low half: one integer compare
    // sorts by depth and keeps equal depths in gathering order.
    using DepthKey = std::uint64_t;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Slot> slots_;
    size_t boneTotal_ = 0;  // over the skeletons of the slots
    std::vector<Light*> lights_;
    std::vector<Drawable*> drawables_;
    PostSettings pendingPost_;
    RenderFrame frame_;
    std::uint32_t frameNumber_ = 0;
    // Orders keys_ (ascending) as one integer compare would.
    void SortKeys();
    // Reused by every sort, so a steady frame allocates nothing.
    std::vector<DepthKey> keys_, keyScratch_;
};

}  // namespace engine
