#pragma once
// Draws a mesh with a material at its object's transform.
#include <cstdint>
#include <memory>

#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace engine {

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

    // The material as shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: copied from the shared one on first use,
    // so changing it changes nothing else. Never null (a white one if none).
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    // World-space box around the mesh (empty at the object's position without a mesh).
    Bounds bounds() const;
    // Drawn by the last rendered frame (inside the main camera's view).
    bool isVisible() const { return visible_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    bool visible_ = false;
    // Cached world bounds, keyed by the transform's world version and mesh version.
    mutable Bounds bounds_;
    mutable std::uint32_t boundsWorldVersion_ = ~0u;
    mutable std::uint32_t boundsMeshId_ = 0;
    mutable std::uint32_t boundsMeshVersion_ = 0;
    int slot_ = -1;
};

}  // namespace engine
