/*
 * Keeps a renderer's material, its world bounds and its registration with the RenderSystem.
 * Enabling adds it to the system and disabling removes it; a new group or skeleton is stored
 * before the system is told, so the system finds the new value. Bounds are worked out on demand,
 * from the posed bones of a skinned mesh and otherwise from the transform through a versioned
 * cache.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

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
        // The clone replaces the shared pointer itself, so sharedMaterial() returns the private
        // copy from here on. SetSharedMaterial clears the flag, and the next call clones again.
        sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : Material::Create();
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

Vec3 MeshRenderer::PositionForBounds() const {
    return transform()->position();
}

const Bounds& MeshRenderer::CachedBounds() const {
    if (skinned()) {
        // Posed anew each frame by its bones: nothing to key a cache on cheaply.
        const std::vector<Bounds>& local = mesh->boneBounds();
        // The index reads both lists, so the shorter one sets the limit.
        const size_t n = std::min(local.size(), skeleton_->bones.size());
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            const Transform* bone = skeleton_->bones[i].GetAnyLife();
            if (!bone || local[i].extents.x < 0.f) continue;
            const Bounds b = local[i].Transformed(bone->localToWorldMatrix());
            if (any)
                bounds_.Encapsulate(b);
            else
                bounds_ = b;
            any = true;
        }
        if (!any) bounds_ = Bounds(PositionForBounds(), Vec3(0.f));
        // Drops the cache key, so a renderer that stops being skinned does not take this posed box
        // for its static one.
        boundsWorldVersion_ = ~0u;
        return bounds_;
    }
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

void MeshRenderer::SetSkeleton(std::shared_ptr<Skeleton> s) {
    skeleton_ = std::move(s);
    if (auto* r = Runtime::Current() ? Runtime::Current()->GetSystem<RenderSystem>() : nullptr)
        r->SkeletonChanged(*this);
}

void MeshRenderer::OnEnable() {
    // Creates the system if there is none yet; the other handlers only look it up and do nothing
    // without it.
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
