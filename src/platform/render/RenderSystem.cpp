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
#include "platform/log/Log.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace engine {
namespace {

// Whether the box lies wholly outside one of the planes in `mask`; from
// `growFrom` on it grows by `reach`.
bool OutsideOne(const Vec4* planes, std::uint32_t mask, int growFrom, float reach, const Bounds& b) {
    for (; mask; mask &= mask - 1) {
        const int i = std::countr_zero(mask);
        const Vec3 n(planes[i]);
        const Vec3 e = i >= growFrom ? b.extents + Vec3(reach) : b.extents;
        if (glm::dot(n, b.center) + planes[i].w + glm::dot(e, glm::abs(n)) < 0.f) return true;
    }
    return false;
}

}  // namespace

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
    slots_.push_back({r.group_.get(), r.transform(), r.gameObject()->layer(), r.skeleton_.get()});
    CountSkeleton(r.skeleton_.get(), true);
}

void RenderSystem::CountSkeleton(Skeleton* s, bool add) {
    if (!s) return;
    if (add && s->users_++ == 0) {
        s->counted_ = static_cast<std::uint32_t>(s->bones.size());
        boneTotal_ += s->counted_;
    } else if (!add && s->users_ > 0 && --s->users_ == 0) {
        boneTotal_ -= s->counted_;
    }
}

bool RenderSystem::Registered(const MeshRenderer& r) const {
    return r.slot_ >= 0 && r.slot_ < static_cast<int>(renderers_.size()) && renderers_[r.slot_] == &r;
}

void RenderSystem::GroupChanged(MeshRenderer& r) {
    if (Registered(r)) slots_[static_cast<size_t>(r.slot_)].group = r.group_.get();
}

void RenderSystem::LayerChanged(MeshRenderer& r) {
    if (Registered(r)) slots_[static_cast<size_t>(r.slot_)].layer = r.gameObject()->layer();
}

void RenderSystem::SkeletonChanged(MeshRenderer& r) {
    if (!Registered(r)) return;
    Slot& s = slots_[static_cast<size_t>(r.slot_)];
    CountSkeleton(s.skeleton, false);
    s.skeleton = r.skeleton_.get();
    CountSkeleton(s.skeleton, true);
}

void RenderSystem::Remove(MeshRenderer& r) {
    if (!Registered(r)) return;
    CountSkeleton(slots_[static_cast<size_t>(r.slot_)].skeleton, false);
    MeshRenderer* last = renderers_.back();
    renderers_[r.slot_] = last;
    slots_[static_cast<size_t>(r.slot_)] = slots_.back();
    last->slot_ = r.slot_;
    renderers_.pop_back();
    slots_.pop_back();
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
    Vec4 castPlanes[11];
    int castCount = 0;
    for (int i : {Frustum::kLeft, Frustum::kRight, Frustum::kBottom, Frustum::kTop, Frustum::kFar})
        castPlanes[castCount++] = lightVolume.plane(i);
    constexpr int kSweepFrom = 5;
    for (int i = 0; i < sweepCount; ++i) castPlanes[castCount++] = sweepPlanes[i];
    Vec4 viewPlanes[6];
    for (int i = 0; i < 6; ++i) viewPlanes[i] = v.frustum.plane(i);
    const std::uint32_t allView = 0x3fu, allCast = (1u << castCount) - 1u;
    // With the soft filter's reach for the planes from `growFrom` on.
    const auto outsideOne = [&](const Vec4* planes, std::uint32_t mask, int growFrom, const Bounds& b) {
        return OutsideOne(planes, mask, growFrom, filterReach, b);
    };
    const auto castsIntoView = [&](const Bounds& b, std::uint32_t mask) {
        return !outsideOne(castPlanes, mask, kSweepFrom, b);
    };
    // The planes a sphere crosses (a sphere wholly inside the others needs no
    // test against them).
    const auto crossed = [](const Vec4* planes, int n, const Vec3& c, float radius) {
        std::uint32_t mask = 0;
        for (int i = 0; i < n; ++i)
            if (glm::dot(Vec3(planes[i]), c) + planes[i].w < radius) mask |= 1u << i;
        return mask;
    };
    const Vec3 fwd = v.forward();
    const auto testGroup = [&](RenderGroup& g) {
        g.testedFrame_ = frameNumber_;
        g.drawn_ = false;
        g.view_ = g.cast_ = RenderGroup::kAcross;
        g.viewPlanes_ = allView;
        g.castPlanes_ = allCast;
        if (!shadows) g.cast_ = RenderGroup::kOut;
        const Transform* root = g.root.Get();
        if (!root) return;
        const Vec3 s = glm::abs(root->lossyScale());
        const float radius = g.radius * std::max({s.x, s.y, s.z});
        const Vec3 c = root->position();
        const Bounds sphereBox(c, Vec3(2.f * radius));
        g.depth_ = glm::dot(c - v.position, fwd);
        if (!v.frustum.IntersectsSphere(c, radius))
            g.view_ = RenderGroup::kOut;
        else if (!(g.viewPlanes_ = crossed(viewPlanes, 6, c, radius)))
            g.view_ = RenderGroup::kInside;
        if (!shadows) return;
        if (!castsIntoView(sphereBox, allCast))
            g.cast_ = RenderGroup::kOut;
        else if (!(g.castPlanes_ = crossed(castPlanes, castCount, c, radius)))
            g.cast_ = RenderGroup::kInside;
    };
    f.stats.renderers = static_cast<int>(renderers_.size());
    ++frameNumber_;
    const size_t count = renderers_.size();
    // Room for every renderer and drawable: how many pass the culling changes
    // as the camera moves, and reaching a new most must not allocate mid-play.
    // A half more to spare, or a pool waking one renderer at a time would
    // reallocate every frame.
    const size_t most = count + drawables_.size();
    for (std::vector<MeshDraw>* list : {&f.opaque, &f.transparent, &f.shadowCasters})
        if (list->capacity() < most) list->reserve(most + most / 2);
    if (f.bones.capacity() < boneTotal_) f.bones.reserve(boneTotal_ + boneTotal_ / 2);
    const auto skipped = [&](const Slot& s) {
        const RenderGroup* g = s.group;
        return !cam->DrawsLayer(s.layer) || (g && g->testedFrame_ == frameNumber_ &&
                                             g->view_ == RenderGroup::kOut && g->cast_ == RenderGroup::kOut);
    };
    // Far enough ahead that a part on the fast path, a few dozen
    // instructions, does not wait for its renderer.
    constexpr size_t kAhead = 32;
    for (size_t i = 0; i < count; ++i) {
        // Skipped parts (a culled group, a layer the camera leaves out) are
        // decided from the dense slot table, without touching the renderers
        // (they lie all over the heap); the ones that will be read are asked
        // for early.
        if (i + kAhead < count && !skipped(slots_[i + kAhead])) {
            slots_[i + kAhead].transform->PrefetchPose();
            const MeshRenderer* ahead = renderers_[i + kAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->mesh);
            __builtin_prefetch(&ahead->visibleFrame_);
        }
        const Slot& slot = slots_[i];
        RenderGroup* g = slot.group;
        if (g && g->testedFrame_ != frameNumber_) testGroup(*g);
        if (skipped(slot)) {
            ++f.stats.culled;
            // A culled group's parts answer isVisible() by the group's test.
            if (!cam->DrawsLayer(slot.layer)) renderers_[i]->visible_ = false;
            continue;
        }
        MeshRenderer* r = renderers_[i];
        r->visible_ = false;
        const Material* mat = r->sharedMaterial_.get();
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->indices.empty() || !mat) {
            ++f.stats.culled;
            continue;
        }
        // A part of a group wholly inside the view (or wholly out of it) needs
        // no test of its own, nor its bounds; likewise for the shadow map. The
        // sphere holds every part, so the answers are the ones the part's own
        // box would give. Transparent parts keep their exact depth: they are
        // blended far to near.
        const bool opaque = mat->blend == BlendMode::Opaque;
        const bool mayCast = shadows && r->castShadows && opaque;
        const RenderGroup::Place view = g ? g->view_ : RenderGroup::kAcross;
        const RenderGroup::Place cast = !mayCast ? RenderGroup::kOut : g ? g->cast_ : RenderGroup::kAcross;
        bool inView = view == RenderGroup::kInside;
        bool caster = cast == RenderGroup::kInside;
        float depth = g ? g->depth_ : 0.f;
        if (g && opaque && r->skinned() && (view == RenderGroup::kAcross || cast == RenderGroup::kAcross)) {
            // A skinned model is seen (or shadows the view) when one of its
            // bones' boxes does: the first one found settles it, where a box
            // around them all would need every bone posed and boxed first.
            // With boxes of its own the skeleton answers once for all its looks.
            if (view == RenderGroup::kAcross) inView = SeenByBones(*r, viewPlanes, g->viewPlanes_, 6, 0.f, false);
            if (cast == RenderGroup::kAcross)
                caster = SeenByBones(*r, castPlanes, g->castPlanes_, kSweepFrom, filterReach, true);
        } else if (view == RenderGroup::kAcross || cast == RenderGroup::kAcross || (!opaque && inView)) {
            // Bounds are cached until the transform or the mesh changes.
            const Bounds& b = r->CachedBounds();
            // Only against the planes the group's sphere crosses.
            if (view == RenderGroup::kAcross)
                inView = !outsideOne(viewPlanes, g ? g->viewPlanes_ : allView, 6, b);
            if (cast == RenderGroup::kAcross) caster = castsIntoView(b, g ? g->castPlanes_ : allCast);
            depth = glm::dot(b.center - v.position, fwd);
        }
        if (!inView) ++f.stats.culled;
        if (!inView && !caster) continue;
        std::int32_t firstBone = -1;
        if (r->skinned() && (firstBone = Palette(f, *r->skeleton_, mesh->boneCount(), *r)) < 0) {
            if (inView) ++f.stats.culled;
            continue;
        }
        // The record is built once, where it is drawn; a part drawn and
        // casting is copied to the casters.
        MeshDraw& d = !inView ? f.shadowCasters.emplace_back()
                              : (opaque ? f.opaque.emplace_back() : f.transparent.emplace_back());
        d.mesh = mesh;
        d.material = mat;
        if (firstBone < 0) d.model = r->transform()->localToWorldMatrix();
        d.firstBone = firstBone;
        d.glow = mat->glow + r->highlightGlow;
        d.glowColor = r->highlightGlow > mat->glow ? r->highlightColor : mat->glowColor;
        d.receiveShadows = r->receiveShadows;
        d.depth = depth;
        if (!inView) continue;
        if (caster) f.shadowCasters.push_back(d);
        r->visible_ = true;
        r->visibleFrame_ = frameNumber_;
        if (g) g->drawn_ = true;
    }
    SortByDepth(f.opaque, false);
    SortByDepth(f.transparent, true);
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

bool RenderSystem::SeenByBones(const MeshRenderer& r, const Vec4* planes, std::uint32_t mask, int growFrom,
                               float reach, bool cast) {
    Skeleton& s = *r.skeleton_;
    const bool whole = s.bounds.size() == s.bones.size();
    std::uint32_t& frame = cast ? s.castFrame_ : s.viewFrame_;
    bool& answer = cast ? s.casts_ : s.inView_;
    if (whole && frame == frameNumber_) return answer;
    const std::vector<Bounds>& boxes = whole ? s.bounds : r.mesh->boneBounds();
    const size_t n = std::min(boxes.size(), s.bones.size());
    bool seen = false;
    for (size_t i = 0; i < n && !seen; ++i) {
        const Transform* bone = s.bones[i].GetAnyLife();
        seen = bone && boxes[i].extents.x >= 0.f &&
               !OutsideOne(planes, mask, growFrom, reach, boxes[i].Transformed(bone->localToWorldMatrix()));
    }
    if (whole) {
        frame = frameNumber_;
        answer = seen;
    }
    return seen;
}

std::int32_t RenderSystem::Palette(RenderFrame& f, Skeleton& s, int needed, const MeshRenderer& r) {
    const auto report = [&](const char* why) {
        if (!s.reported_)
            Log::Error("render: the skinned mesh '{}' of '{}' is not drawn: {}", r.mesh->name,
                       r.gameObject()->name(), why);
        s.reported_ = true;
        return -1;
    };
    // The whole skeleton at once, on its first use in the frame: the looks
    // sharing it name different numbers of its bones.
    if (s.paletteFrame_ != frameNumber_) {
        s.paletteFrame_ = frameNumber_;
        s.paletteFirst_ = static_cast<std::int32_t>(f.bones.size());
        for (const Ref<Transform>& ref : s.bones) {
            const Transform* bone = ref.GetAnyLife();
            if (!bone) {
                f.bones.resize(static_cast<size_t>(s.paletteFirst_));
                s.paletteFirst_ = -1;
                break;
            }
            f.bones.push_back(bone->localToWorldMatrix());
        }
    }
    if (s.paletteFirst_ < 0) return report("a bone of its skeleton is gone");
    if (static_cast<size_t>(needed) > s.bones.size()) return report("its skeleton has too few bones");
    return s.paletteFirst_;
}

void RenderSystem::SortByDepth(std::vector<MeshDraw>& draws, bool farFirst) {
    // Sorts small keys, then moves each record once, within its own list: the
    // list was just written and is in cache, where a second buffer to copy
    // into would be cold. Equal depths keep their gathering order.
    keys_.clear();
    for (size_t i = 0; i < draws.size(); ++i) {
        // Adding zero folds -0 into +0, which compare equal as floats.
        const float depth = (farFirst ? -draws[i].depth : draws[i].depth) + 0.f;
        std::uint32_t bits = std::bit_cast<std::uint32_t>(depth);
        bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
        keys_.push_back((static_cast<DepthKey>(bits) << 32) | static_cast<std::uint32_t>(i));
    }
    SortKeys();
    // Place k takes the record gathered at index(k): follow each cycle of that
    // permutation once, marking the places filled in the keys.
    constexpr DepthKey kPlaced = 0x80000000u;
    const auto from = [&](size_t k) {
        return static_cast<size_t>(static_cast<std::uint32_t>(keys_[k]) & ~kPlaced);
    };
    for (size_t start = 0; start < keys_.size(); ++start) {
        if ((keys_[start] & kPlaced) || from(start) == start) continue;
        const MeshDraw first = draws[start];
        size_t k = start;
        for (;;) {
            const size_t src = from(k);
            keys_[k] |= kPlaced;
            if (src == start) {
                draws[k] = first;
                break;
            }
            draws[k] = draws[src];
            k = src;
        }
    }
}

void RenderSystem::SortKeys() {
    // A stable radix sort on the depth half (the index half is in order
    // already): linear, where comparing thousands of draws is not.
    const size_t n = keys_.size();
    if (n < 64) {
        std::sort(keys_.begin(), keys_.end());
        return;
    }
    if (keyScratch_.size() < n) keyScratch_.resize(n);
    std::uint32_t counts[4][256] = {};
    for (const DepthKey k : keys_) {
        const auto d = static_cast<std::uint32_t>(k >> 32);
        for (int p = 0; p < 4; ++p) ++counts[p][(d >> (8 * p)) & 0xffu];
    }
    DepthKey* src = keys_.data();
    DepthKey* dst = keyScratch_.data();
    for (int p = 0; p < 4; ++p) {
        std::uint32_t* c = counts[p];
        const int shift = 32 + 8 * p;
        // A digit all keys share (the sign and most of the exponent) moves nothing.
        if (c[(src[0] >> shift) & 0xffu] == n) continue;
        std::uint32_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            const std::uint32_t here = c[b];
            c[b] = sum;
            sum += here;
        }
        for (size_t i = 0; i < n; ++i) dst[c[(src[i] >> shift) & 0xffu]++] = src[i];
        std::swap(src, dst);
    }
    if (src != keys_.data()) std::copy(src, src + n, keys_.data());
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
            if (!r->mesh || r->mesh->indices.empty() || !mat ||
                !cam->DrawsLayer(slots_[static_cast<size_t>(r->slot_)].layer))
                continue;
            const Bounds& b = r->CachedBounds();
            if (!o.camera.frustum.Intersects(b)) continue;
            MeshDraw d;
            if (r->skinned() && (d.firstBone = Palette(f, *r->skeleton_, r->mesh->boneCount(), *r)) < 0)
                continue;
            d.mesh = r->mesh.get();
            d.material = mat;
            if (d.firstBone < 0) d.model = r->transform()->localToWorldMatrix();
            d.glow = mat->glow + r->highlightGlow;
            d.glowColor = r->highlightGlow > mat->glow ? r->highlightColor : mat->glowColor;
            d.receiveShadows = false;
            d.depth = glm::dot(b.center - o.camera.position, fwd);
            (mat->blend == BlendMode::Opaque ? o.opaque : o.transparent).push_back(d);
        }
        SortByDepth(o.opaque, false);
        SortByDepth(o.transparent, true);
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
