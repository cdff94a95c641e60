#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/display/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace engine {

RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()) {}

// The runtime destroys objects before systems, so every renderer has left by now.
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void RenderSystem::Add(MeshRenderer& r) {
    if (r.slot_ >= 0) return;
    r.slot_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
    groups_.push_back(r.group_.get());
}

void RenderSystem::GroupChanged(MeshRenderer& r) {
    if (r.slot_ >= 0 && r.slot_ < static_cast<int>(renderers_.size()) && renderers_[r.slot_] == &r)
        groups_[static_cast<size_t>(r.slot_)] = r.group_.get();
}

void RenderSystem::Remove(MeshRenderer& r) {
    if (r.slot_ < 0 || r.slot_ >= static_cast<int>(renderers_.size()) || renderers_[r.slot_] != &r) return;
    MeshRenderer* last = renderers_.back();
    renderers_[r.slot_] = last;
    groups_[static_cast<size_t>(r.slot_)] = groups_.back();
    last->slot_ = r.slot_;
    renderers_.pop_back();
    groups_.pop_back();
    r.slot_ = -1;
}

void RenderSystem::Add(Light& l) {
    if (std::find(lights_.begin(), lights_.end(), &l) == lights_.end()) lights_.push_back(&l);
}
void RenderSystem::Remove(Light& l) {
    lights_.erase(std::remove(lights_.begin(), lights_.end(), &l), lights_.end());
}

void RenderSystem::Add(Drawable& d) {
    if (std::find(drawables_.begin(), drawables_.end(), &d) == drawables_.end()) drawables_.push_back(&d);
}
void RenderSystem::Remove(Drawable& d) {
    drawables_.erase(std::remove(drawables_.begin(), drawables_.end(), &d), drawables_.end());
}

void RenderSystem::OnRender() {
    Gather(frame_);
    backend_->Render(frame_);
}

void RenderSystem::Gather(RenderFrame& f) {
    f.Clear();
    Environment& env = f.environment;
    env.ambientSky = RenderSettings::ambientSky * RenderSettings::ambientIntensity;
    env.ambientGround = RenderSettings::ambientGround * RenderSettings::ambientIntensity;
    env.ambientUp = math::SafeNormalize(RenderSettings::ambientUp);
    if (glm::dot(env.ambientUp, env.ambientUp) < 0.5f) env.ambientUp = Vec3(0.f, 1.f, 0.f);
    env.skyTop = RenderSettings::skyTop;
    env.skyHorizon = RenderSettings::skyHorizon;
    env.skyBottom = RenderSettings::skyBottom;
    env.fog = RenderSettings::fog;
    env.fogColor = RenderSettings::fogColor;
    env.fogStart = RenderSettings::fogStart;
    env.fogEnd = RenderSettings::fogEnd;
    env.shadowQuality = RenderSettings::shadowQuality();
    f.post = pendingPost_;
    pendingPost_ = PostSettings();
    if (Runtime* rt = Runtime::Current()) f.ui = rt->GetSystem<UiFrame>();

    f.camera.width = Screen::width();
    f.camera.height = Screen::height();
    Camera* cam = Camera::main();
    f.hasCamera = cam != nullptr;
    if (!cam) {
        for (MeshRenderer* r : renderers_) r->visible_ = false;
        f.stats.renderers = static_cast<int>(renderers_.size());
        f.stats.culled = f.stats.renderers;
        return;
    }
    CameraView& v = f.camera;
    FillView(*cam, v);

    // Lights: the brightest directional one is the sun.
    Light* sun = nullptr;
    for (Light* l : lights_) {
        if (l->type == LightType::Directional) {
            if (!sun || l->intensity > sun->intensity) sun = l;
        } else {
            Vec3 p = l->transform()->position();
            if (l->range > 0.f && v.frustum.IntersectsSphere(p, l->range))
                f.pointLights.push_back({p, l->color, l->intensity, l->range});
        }
    }
    if (f.pointLights.size() > 4) {
        std::partial_sort(f.pointLights.begin(), f.pointLights.begin() + 4, f.pointLights.end(),
                          [&](const PointLightData& a, const PointLightData& b) {
                              Vec3 da = a.position - v.position, db = b.position - v.position;
                              return glm::dot(da, da) < glm::dot(db, db);
                          });
        f.pointLights.resize(4);
    }
    if (sun) {
        f.sun.direction = math::SafeNormalize(sun->transform()->forward());
        f.sun.color = sun->color;
        f.sun.intensity = sun->intensity;
        int mode = sun->shadows == LightShadows::None ? 0 : (sun->shadows == LightShadows::Hard ? 1 : 2);
        f.sun.shadowMode = std::min(mode, env.shadowQuality);
        f.sun.shadowStrength = std::clamp(sun->shadowStrength, 0.f, 1.f);
    }
    if (f.sun.shadowMode > 0) SetUpShadows(f);
    const bool shadows = f.sun.shadowMode > 0;

    // Shadow casters: inside the light map's x-y square and in front of its far
    // side (the light's own volume, less its near side: everything towards the
    // light casts). With an orthographic light these planes give the same
    // answer as boxing each renderer in light space, for a fifth of the work.
    // A caster must also be able to throw its shadow into the view: its box
    // swept along the light must reach the view volume. Only view planes that
    // the light crosses outwards can rule a caster out (sweeping moves it
    // further outside them); the box grows by the soft filter's reach.
    const Frustum lightVolume = Frustum::FromMatrix(f.sun.shadowViewProjection);
    Vec4 sweepPlanes[6];
    int sweepCount = 0;
    for (int i = 0; shadows && i < 6; ++i) {
        const Vec4& pl = v.frustum.plane(i);
        if (glm::dot(Vec3(pl), f.sun.direction) <= 0.f) sweepPlanes[sweepCount++] = pl;
    }
    const float filterReach = 3.f * f.sun.shadowTexelWorld;
    const auto castsIntoView = [&](const Bounds& b) {
        for (int i : {Frustum::kLeft, Frustum::kRight, Frustum::kBottom, Frustum::kTop, Frustum::kFar}) {
            const Vec4& pl = lightVolume.plane(i);
            const Vec3 n(pl);
            if (glm::dot(n, b.center) + pl.w + glm::dot(b.extents, glm::abs(n)) < 0.f) return false;
        }
        const Vec3 e = b.extents + Vec3(filterReach);
        for (int i = 0; i < sweepCount; ++i) {
            const Vec4& pl = sweepPlanes[i];
            const Vec3 n(pl);
            if (glm::dot(n, b.center) + pl.w + glm::dot(e, glm::abs(n)) < 0.f) return false;
        }
        return true;
    };
    const Vec3 fwd = v.forward();
    f.stats.renderers = static_cast<int>(renderers_.size());
    ++frameNumber_;
    const size_t count = renderers_.size();
    // Room for every renderer and drawable: how many pass the culling changes
    // as the camera moves, and reaching a new most must not allocate mid-play.
    const size_t most = count + drawables_.size();
    f.opaque.reserve(most);
    f.transparent.reserve(most);
    f.shadowCasters.reserve(most);
    const auto culled = [this](const RenderGroup* g) {
        return g && g->testedFrame_ == frameNumber_ && !g->inView_ && !g->mayCast_;
    };
    for (size_t i = 0; i < count; ++i) {
        // A culled group's parts are skipped from the dense slot table, without
        // touching the renderers (they lie all over the heap); the ones that
        // will be read are asked for early.
        if (i + 8 < count && !culled(groups_[i + 8])) __builtin_prefetch(renderers_[i + 8]);
        if (RenderGroup* g = groups_[i]) {
            if (g->testedFrame_ != frameNumber_) {
                g->testedFrame_ = frameNumber_;
                g->drawn_ = false;
                g->inView_ = g->mayCast_ = true;
                if (const Transform* root = g->root.Get()) {
                    const Vec3 s = glm::abs(root->lossyScale());
                    const float radius = g->radius * std::max({s.x, s.y, s.z});
                    const Bounds sphereBox(root->position(), Vec3(2.f * radius));
                    g->inView_ = v.frustum.IntersectsSphere(sphereBox.center, radius);
                    g->mayCast_ = shadows && castsIntoView(sphereBox);
                }
            }
            if (culled(g)) {
                ++f.stats.culled;
                continue;
            }
        }
        MeshRenderer* r = renderers_[i];
        r->visible_ = false;
        const Material* mat = r->sharedMaterial_.get();
        if (!r->mesh || r->mesh->indices.empty() || !mat || !cam->DrawsLayer(r->gameObject()->layer())) {
            ++f.stats.culled;
            continue;
        }
        // Bounds are cached until the transform or the mesh changes; the draw
        // record is only built for what the view or the shadow map takes.
        const Bounds& b = r->CachedBounds();
        const bool inView = v.frustum.Intersects(b);
        const bool caster = shadows && r->castShadows && mat->blend == BlendMode::Opaque && castsIntoView(b);
        if (!inView) ++f.stats.culled;
        if (!inView && !caster) continue;
        MeshDraw d;
        d.mesh = r->mesh.get();
        d.material = mat;
        d.model = r->transform()->localToWorldMatrix();
        d.glow = mat->glow + r->highlightGlow;
        d.glowColor = r->highlightGlow > mat->glow ? r->highlightColor : mat->glowColor;
        d.receiveShadows = r->receiveShadows;
        d.depth = glm::dot(b.center - v.position, fwd);
        if (caster) f.shadowCasters.push_back(d);
        if (!inView) continue;
        r->visible_ = true;
        r->visibleFrame_ = frameNumber_;
        if (groups_[i]) groups_[i]->drawn_ = true;
        if (mat->blend == BlendMode::Opaque)
            f.opaque.push_back(d);
        else
            f.transparent.push_back(d);
    }
    SortByDepth(f.opaque, spareOpaque_, false);
    SortByDepth(f.transparent, spareTransparent_, true);
    for (size_t i = 0; i < drawables_.size(); ++i) drawables_[i]->Collect(f);
    // Far to near, keeping the collection order of equal depths. An insertion
    // sort: the batches are few and mostly in order, and std::stable_sort
    // would take a temporary buffer from the heap every frame.
    for (size_t i = 1; i < f.effects.size(); ++i) {
        const EffectBatch* e = f.effects[i];
        size_t j = i;
        for (; j > 0 && f.effects[j - 1]->depth < e->depth; --j) f.effects[j] = f.effects[j - 1];
        f.effects[j] = e;
    }
    GatherOffscreen(f);
    f.stats.visible = static_cast<int>(f.opaque.size() + f.transparent.size());
    f.stats.shadowCasters = static_cast<int>(f.shadowCasters.size());
    f.stats.effects = static_cast<int>(f.effects.size());
}

void RenderSystem::SortByDepth(std::vector<MeshDraw>& draws, std::vector<MeshDraw>& spare, bool farFirst) {
    // Sorts small keys and moves each draw record once, rather than swapping
    // the records through the sort; equal depths keep their gathering order.
    keys_.clear();
    for (size_t i = 0; i < draws.size(); ++i) {
        // Adding zero folds -0 into +0, which compare equal as floats.
        const float depth = (farFirst ? -draws[i].depth : draws[i].depth) + 0.f;
        std::uint32_t bits = std::bit_cast<std::uint32_t>(depth);
        bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
        keys_.push_back((static_cast<DepthKey>(bits) << 32) | static_cast<std::uint32_t>(i));
    }
    std::sort(keys_.begin(), keys_.end());
    // A list with a spare of its own swaps with it (both reach the list's
    // largest size); a shared spare is copied back, so buffers never trade
    // places and a steady frame allocates nothing.
    spare.clear();
    // As roomy as the list it replaces: drawables add to the list after the sort.
    if (spare.capacity() < draws.capacity()) spare.reserve(draws.capacity());
    for (const DepthKey k : keys_) spare.push_back(draws[static_cast<std::uint32_t>(k)]);
    if (&spare == &spareOffscreen_)
        std::copy(spare.begin(), spare.end(), draws.begin());
    else
        draws.swap(spare);
}

void RenderSystem::FillView(const Camera& cam, CameraView& v) {
    v.position = cam.transform()->position();
    v.rotation = cam.transform()->rotation();
    v.view = cam.worldToCameraMatrix();
    v.projection = cam.projectionMatrix();
    v.viewProjection = v.projection * v.view;
    v.frustum = Frustum::FromMatrix(v.viewProjection);
    v.nearClip = cam.nearClipPlane;
    v.farClip = cam.farClipPlane;
    v.width = cam.pixelWidth();
    v.height = cam.pixelHeight();
    v.clearToSky = cam.clearFlags == CameraClear::Sky;
    v.background = cam.backgroundColor;
    v.depthTexture = cam.depthTextureRequested;
    v.orthographic = cam.orthographic;
}

void RenderSystem::GatherOffscreen(RenderFrame& f) {
    for (Camera* cam : Camera::allCameras()) {
        if (!cam->targetTexture || !cam->enabled() || !cam->gameObject()->activeInHierarchy()) continue;
        OffscreenView& o = f.AddOffscreen();
        o.target = cam->targetTexture.get();
        FillView(*cam, o.camera);
        o.camera.depthTexture = false;
        const Vec3 fwd = o.camera.forward();
        for (MeshRenderer* r : renderers_) {
            const Material* mat = r->sharedMaterial_.get();
            if (!r->mesh || r->mesh->indices.empty() || !mat || !cam->DrawsLayer(r->gameObject()->layer()))
                continue;
            const Bounds& b = r->CachedBounds();
            if (!o.camera.frustum.Intersects(b)) continue;
            MeshDraw d;
            d.mesh = r->mesh.get();
            d.material = mat;
            d.model = r->transform()->localToWorldMatrix();
            d.glow = mat->glow + r->highlightGlow;
            d.glowColor = r->highlightGlow > mat->glow ? r->highlightColor : mat->glowColor;
            d.receiveShadows = false;
            d.depth = glm::dot(b.center - o.camera.position, fwd);
            (mat->blend == BlendMode::Opaque ? o.opaque : o.transparent).push_back(d);
        }
        SortByDepth(o.opaque, spareOffscreen_, false);
        SortByDepth(o.transparent, spareOffscreen_, true);
    }
}

void RenderSystem::SetUpShadows(RenderFrame& f) {
    const CameraView& v = f.camera;
    // Bounding sphere of the view volume up to the shadow distance; a sphere
    // keeps the map size constant as the camera turns, so edges do not crawl.
    float farD = std::min(RenderSettings::shadowDistance, v.farClip);
    float nearD = v.nearClip;
    Mat4 invVP = glm::inverse(v.viewProjection);
    Vec3 corners[8];
    int k = 0;
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                Vec4 p = invVP * Vec4(x ? 1.f : -1.f, y ? 1.f : -1.f, 1.f, 1.f);
                Vec3 farPt = Vec3(p) / p.w;
                Vec3 dir = farPt - v.position;
                float along = glm::dot(dir, v.forward());
                float d = z ? farD : nearD;
                corners[k++] = v.position + dir * (along > 0.f ? d / along : 0.f);
            }
    Vec3 center(0.f);
    for (const Vec3& c : corners) center += c;
    center /= 8.f;
    float radius = 0.f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius);
    const int mapSize = std::max(RenderSettings::shadowMapSize, 64);
    float texel = 2.f * radius / static_cast<float>(mapSize);

    Vec3 dir = f.sun.direction;
    Quat lightRot = math::LookRotation(dir, std::abs(dir.y) > 0.99f ? math::Forward : math::Up);
    // Snap the centre to whole texels in light space.
    Quat inv = glm::inverse(lightRot);
    Vec3 lc = inv * center;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    center = lightRot * lc;
    const float back = radius + 80.f;  // casters behind the sphere, towards the light
    Vec3 eye = center - dir * back;
    Mat4 lightView = glm::inverse(math::TRS(eye, lightRot, Vec3(1.f)));
    Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, back + radius);
    f.sun.shadowViewProjection = proj * lightView;
    f.sun.shadowTexelWorld = texel;
}

}  // namespace engine
