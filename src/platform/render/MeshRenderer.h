#pragma once
// Draws a mesh with a material at its object's transform.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {

class Transform;

// The renderers of one moving model (a character and its parts) culled as one:
// a sphere about `root` that holds every part in every pose. While the sphere
// is out of the view and can throw no shadow into it, the renderer skips the
// parts without bringing their transforms up to date. The sphere must be
// generous: a part outside it could vanish at the edge of the screen.
struct RenderGroup {
    Ref<Transform> root;
    // In the root's own units (scaled by its world scale when tested).
    float radius = 1.f;

    // Whether any renderer of the group was drawn by the last frame that
    // gathered it (stays as it was while none of them is enabled).
    bool drawn() const { return drawn_; }

private:
    friend class RenderSystem;
    friend class MeshRenderer;
    // The sphere against the view, and against the region whose casters reach
    // it: parts of a group wholly inside need no test of their own.
    enum Place : std::uint8_t { kOut, kAcross, kInside };
    std::uint32_t testedFrame_ = ~0u;
    Place view_ = kAcross;
    Place cast_ = kAcross;
    bool drawn_ = false;
    float depth_ = 0.f;  // of the root along the view, for the opaque sort
    // The planes the sphere crosses, the only ones its parts are tested against.
    std::uint16_t viewPlanes_ = 0, castPlanes_ = 0;
};

// The bones a skinned mesh (Mesh::bones) is drawn with, in the mesh's bone
// order. Shared by the renderers of one model (a look each), so the frame
// takes the bones' matrices once for all of them. A bone that is gone
// leaves the model undrawn, with one log line.
struct Skeleton {
    std::vector<Ref<Transform>> bones;
    // Per bone, a box in its own space around everything it carries in every
    // look. With it the model is culled once a frame, every look drawn while
    // one of these boxes is in view (its looks must share one RenderGroup).
    // Empty: each look is culled by the boxes of its own bones.
    std::vector<Bounds> bounds;

private:
    friend class RenderSystem;
    // This frame's answers for its boxes: against the view, and the region
    // whose casters shadow it.
    std::uint32_t viewFrame_ = ~0u, castFrame_ = ~0u;
    bool inView_ = false, casts_ = false;
    // Registered renderers posed by it, and the bones counted for them in the
    // frame's room for palettes.
    std::uint32_t users_ = 0, counted_ = 0;
    // This frame's palette: where its matrices start in RenderFrame::bones.
    std::uint32_t paletteFrame_ = ~0u;
    std::int32_t paletteFirst_ = -1;
    bool reported_ = false;
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), sharedMaterial_(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;
    // Written by a HighlightEffect above this renderer; added to the material's glow.
    float highlightGlow = 0.f;
    Color highlightColor{1.f};
    // With a skinned mesh, each vertex is drawn at its bone's world pose and
    // this renderer's own transform places nothing (it still names the layer).
    const std::shared_ptr<Skeleton>& skeleton() const { return skeleton_; }
    void SetSkeleton(std::shared_ptr<Skeleton> s);
    bool skinned() const { return skeleton_ && mesh && mesh->skinned(); }

    // Shared with the other parts of this model (none: culled on its own).
    const std::shared_ptr<RenderGroup>& group() const { return group_; }
    void SetGroup(std::shared_ptr<RenderGroup> g);

    // The material as shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: copied from the shared one on first use,
    // so changing it changes nothing else. Never null (a white one if none).
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    // World-space box around the mesh (empty at the object's position without
    // a mesh); for a skinned mesh, around its bones' boxes as they are posed.
    Bounds bounds() const { return mesh ? CachedBounds() : Bounds(PositionForBounds(), Vec3(0.f)); }
    // The box with a mesh, recomputed only when the transform or the mesh changed.
    const Bounds& CachedBounds() const;
    // Drawn by the last rendered frame (inside the main camera's view). The
    // parts of a culled group are not visited: their flag is older than the
    // group's last test.
    bool isVisible() const { return visible_ && (!group_ || group_->testedFrame_ == visibleFrame_); }

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

private:
    friend class RenderSystem;
    Vec3 PositionForBounds() const;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    bool visible_ = false;
    std::uint32_t visibleFrame_ = 0;
    std::shared_ptr<RenderGroup> group_;
    std::shared_ptr<Skeleton> skeleton_;
    // Cached world bounds, keyed by the transform's world version and mesh version.
    mutable Bounds bounds_;
    mutable std::uint32_t boundsWorldVersion_ = ~0u;
    mutable std::uint32_t boundsMeshId_ = 0;
    mutable std::uint32_t boundsMeshVersion_ = 0;
    int slot_ = -1;
};

}  // namespace engine
