#pragma once
// Everything a backend needs to draw one frame, gathered by the RenderSystem
// on the CPU (culling, sorting, light and shadow set-up), so the GL backend
// only issues draws and the headless backend can ignore it.
#include <cstdint>
#include <vector>

#include "platform/math/Frustum.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class UiFrame;
struct TextureData;

struct CameraView {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Mat4 viewProjection{1.f};
    Frustum frustum;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    int width = 1;
    int height = 1;
    bool clearToSky = true;
    Color background{0.f, 0.f, 0.f, 1.f};
    bool depthTexture = false;
    bool orthographic = false;
    Vec3 right() const { return rotation * Vec3(1.f, 0.f, 0.f); }
    Vec3 up() const { return rotation * Vec3(0.f, 1.f, 0.f); }
    Vec3 forward() const { return rotation * Vec3(0.f, 0.f, 1.f); }
};

struct SunLight {
    Vec3 direction{0.f, -1.f, 0.f};  // the way the light travels
    Color color{1.f};
    float intensity = 0.f;
    int shadowMode = 0;  // 0 none, 1 hard, 2 soft (light setting capped by the quality)
    float shadowStrength = 0.f;
    Mat4 shadowViewProjection{1.f};
    float shadowTexelWorld = 0.05f;  // world size of one shadow-map texel
};

struct PointLightData {
    Vec3 position{0.f};
    Color color{1.f};
    float intensity = 1.f;
    float range = 10.f;
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1.f};  // unused by a skinned draw
    // A skinned mesh's palette: its bone i's world matrix is
    // RenderFrame::bones[firstBone + i]; -1 for a draw placed by `model`.
    std::int32_t firstBone = -1;
    float glow = 0.f;  // material glow plus highlight
    Color glowColor{1.f};
    bool receiveShadows = true;
    float depth = 0.f;  // distance along the view axis, for sorting
};

// Camera-facing particles, trails and other effect geometry, in world space.
struct EffectVertex {
    Vec3 position{0.f};
    Vec2 uv{0.f};  // 0..1 across a particle; the shape fades towards the edge
    Color color{1.f};
};

enum class EffectShape { SoftDisc, Solid };

struct EffectBatch {
    std::vector<EffectVertex> vertices;
    std::vector<std::uint32_t> indices;
    BlendMode blend = BlendMode::Alpha;
    EffectShape shape = EffectShape::SoftDisc;
    float depth = 0.f;  // for back-to-front sorting with other transparent work
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

struct PostSettings {
    bool enabled = false;
    float vignetteIntensity = 0.f;  // 0..1
    float vignetteSmoothness = 0.4f;
    Color vignetteColor{0.f, 0.f, 0.f, 1.f};
    Vec2 vignetteCenter{0.5f, 0.5f};
    float chromaticAberration = 0.f;  // 0..1
};

struct Environment {
    Color ambientSky{0.6f};
    Color ambientGround{0.3f};
    Vec3 ambientUp{0.f, 1.f, 0.f};
    Color skyTop{0.3f}, skyHorizon{0.8f}, skyBottom{0.6f};
    bool fog = false;
    Color fogColor{0.8f};
    float fogStart = 40.f, fogEnd = 160.f;
    int shadowQuality = 2;
};

struct RenderStats {
    int renderers = 0;  // enabled renderers seen
    int visible = 0;    // drawn after culling
    int culled = 0;
    int shadowCasters = 0;
    int effects = 0;    // effect batches
    int drawCalls = 0;  // filled in by the backend
};

// A camera that draws into a texture (Camera::targetTexture): its own view and
// the renderers on its culling layers. Lit by the frame's sun, without shadows.
struct OffscreenView {
    CameraView camera;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;
    const TextureData* target = nullptr;
};

struct RenderFrame {
    bool hasCamera = false;
    CameraView camera;
    SunLight sun;
    std::vector<PointLightData> pointLights;
    std::vector<MeshDraw> opaque;       // front to back
    std::vector<MeshDraw> transparent;  // back to front
    std::vector<MeshDraw> shadowCasters;
    // The bone matrices of every skinned draw, in the main and offscreen views.
    std::vector<Mat4> bones;
    std::vector<const EffectBatch*> effects;  // back to front
    Environment environment;
    PostSettings post;
    const UiFrame* ui = nullptr;
    // Drawn before the main view, so images showing them are current.
    std::vector<OffscreenView> offscreen;
    // Views of earlier frames, emptied but keeping their buffers, so a camera
    // drawing into a texture costs no allocation per frame.
    std::vector<OffscreenView> spareOffscreen;
    RenderStats stats;

    OffscreenView& AddOffscreen() {
        if (spareOffscreen.empty()) return offscreen.emplace_back();
        offscreen.push_back(std::move(spareOffscreen.back()));
        spareOffscreen.pop_back();
        return offscreen.back();
    }

    void Clear() {
        hasCamera = false;
        sun = SunLight();
        pointLights.clear();
        opaque.clear();
        transparent.clear();
        shadowCasters.clear();
        bones.clear();
        effects.clear();
        post = PostSettings();
        ui = nullptr;
        for (OffscreenView& o : offscreen) {
            o.opaque.clear();
            o.transparent.clear();
            o.target = nullptr;
            spareOffscreen.push_back(std::move(o));
        }
        offscreen.clear();
        stats = RenderStats();
    }
};

}  // namespace engine
