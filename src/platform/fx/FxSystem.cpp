/*
 * Keeps one list per kind of effect, steps the simulated ones in the late update and blends the
 * post-processing volumes into one result for the renderer. The effects are held as plain pointers
 * that are not owned, so each must be removed before it dies. Kinds that derive from Drawable are
 * passed on to the RenderSystem in the same Add and Remove calls.
 */
#include "platform/fx/FxSystem.h"

#include <algorithm>
#include <type_traits>

#include "platform/camera/Camera.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/PostProcessLayer.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/fx/Rope.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace engine {
namespace {
// Effects that draw also register with the renderer.
template <typename T>
void AddTo(std::vector<T*>& v, T& x) {
    // A second Add of the same effect ends here, before the renderer registration, so neither list
    // gets a duplicate from this path.
    if (std::find(v.begin(), v.end(), &x) != v.end()) return;
    v.push_back(&x);
    if constexpr (std::is_base_of_v<Drawable, T>)
        Runtime::Current()->GetOrAddSystem<RenderSystem>().Add(static_cast<Drawable&>(x));
}
template <typename T>
void RemoveFrom(std::vector<T*>& v, T& x) {
    v.erase(std::remove(v.begin(), v.end(), &x), v.end());
    // Decided at compile time per kind. Removal only looks the renderer up and does not create
    // one, unlike AddTo.
    if constexpr (std::is_base_of_v<Drawable, T>)
        if (auto* r = Runtime::Current()->GetSystem<RenderSystem>()) r->Remove(static_cast<Drawable&>(x));
}
}  // namespace

void FxSystem::Add(ParticleSystem& p) {
    AddTo(particles_, p);
}
void FxSystem::Remove(ParticleSystem& p) {
    RemoveFrom(particles_, p);
}
void FxSystem::Add(TrailRenderer& t) {
    AddTo(trails_, t);
}
void FxSystem::Remove(TrailRenderer& t) {
    RemoveFrom(trails_, t);
}
void FxSystem::Add(Rope& r) {
    AddTo(ropes_, r);
}
void FxSystem::Remove(Rope& r) {
    RemoveFrom(ropes_, r);
}
void FxSystem::Add(PostProcessVolume& v) {
    AddTo(volumes_, v);
}
void FxSystem::Remove(PostProcessVolume& v) {
    RemoveFrom(volumes_, v);
}

void FxSystem::OnLateUpdate(float dt) {
    // Index loops: a simulation step never adds or removes effects, but stay safe.
    for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->Simulate(dt);
    for (size_t i = 0; i < trails_.size(); ++i) trails_[i]->Simulate(dt);
    for (size_t i = 0; i < ropes_.size(); ++i) ropes_[i]->Simulate(dt);
}

// Volumes are blended in rising priority, each pulling the result so far towards its own values by
// its weight, so the highest priority has the last word. From an intensity of 0.2, a volume with
// 0.6 at weight 0.5 gives 0.4, and a higher one with 1.0 at weight 0.25 then gives 0.55. Without a
// main camera, an enabled layer on it or a volume, the default settings are returned.
PostSettings FxSystem::ResolvePost() const {
    PostSettings out;
    Camera* cam = Camera::main();
    if (!cam) return out;
    auto* layer = cam->gameObject()->GetComponent<PostProcessLayer>();
    if (!layer || !layer->enabled() || volumes_.empty()) return out;
    // Every frame: a kept buffer and an insertion sort (stable, in place, a
    // handful of volumes) so resolving allocates nothing.
    std::vector<const PostProcessVolume*>& sorted = sortedVolumes_;
    // Refilled in registration order on each call. The strict comparison below leaves equal
    // priorities in that order, so the one registered later is blended later. The buffer is shared
    // between calls, so two must not overlap.
    sorted.assign(volumes_.begin(), volumes_.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        for (size_t j = i; j > 0 && sorted[j]->priority < sorted[j - 1]->priority; --j)
            std::swap(sorted[j], sorted[j - 1]);
    out.enabled = true;
    for (const PostProcessVolume* v : sorted) {
        float w = std::clamp(v->weight, 0.f, 1.f);
        if (w <= 0.f) continue;
        // An inactive effect leaves what lower priorities produced untouched.
        if (v->vignette.active) {
            out.vignetteIntensity = math::Lerp(out.vignetteIntensity, v->vignette.intensity, w);
            out.vignetteSmoothness = math::Lerp(out.vignetteSmoothness, v->vignette.smoothness, w);
            out.vignetteColor = glm::mix(out.vignetteColor, v->vignette.color, w);
            out.vignetteCenter = glm::mix(out.vignetteCenter, v->vignette.center, w);
        }
        if (v->chromaticAberration.active)
            out.chromaticAberration =
                math::Lerp(out.chromaticAberration, v->chromaticAberration.intensity, w);
    }
    return out;
}

void FxSystem::OnRender() {
    if (volumes_.empty()) return;
    if (auto* r = Runtime::Current()->GetSystem<RenderSystem>()) r->SetPostProcess(ResolvePost());
}

}  // namespace engine
