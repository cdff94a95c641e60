#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial_ = std::move(m);
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : Material::Create();
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

Vec3 MeshRenderer::PositionForBounds() const {
    return transform()->position();
}

const Bounds& MeshRenderer::CachedBounds() const {
    const Transform* t = transform();
    if (boundsWorldVersion_ != t->worldVersion() || boundsMeshId_ != mesh->id() ||
        boundsMeshVersion_ != mesh->version()) {
        bounds_ = mesh->bounds().Transformed(t->localToWorldMatrix());
        boundsWorldVersion_ = t->worldVersion();
        boundsMeshId_ = mesh->id();
        boundsMeshVersion_ = mesh->version();
    }
    return bounds_;
}

void MeshRenderer::SetGroup(std::shared_ptr<RenderGroup> g) {
    group_ = std::move(g);
    if (auto* r = Runtime::Current() ? Runtime::Current()->GetSystem<RenderSystem>() : nullptr)
        r->GroupChanged(*this);
}

void MeshRenderer::OnEnable() {
    Runtime::Current()->GetOrAddSystem<RenderSystem>().Add(*this);
}

void MeshRenderer::OnLayerChanged() {
    if (auto* r = Runtime::Current() ? Runtime::Current()->GetSystem<RenderSystem>() : nullptr)
        r->LayerChanged(*this);
}

void MeshRenderer::OnDisable() {
    visible_ = false;
    if (auto* r = Runtime::Current()->GetSystem<RenderSystem>()) r->Remove(*this);
}

}  // namespace engine
