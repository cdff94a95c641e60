#pragma once
// Draws a RenderFrame with OpenGL 3.3 core into the current context:
// shadow map, sky gradient, lit instanced meshes, effects, world-space UI,
// then a post pass (vignette, chromatic aberration) to the window and the
// screen-space UI on top. Create it only while a GL context is current and
// destroy it before that context goes.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sdl_gl/GlProgram.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderFrame.h"

namespace engine {

struct UiDrawList;
struct TextureData;

class GlBackend final : public RenderBackend {
public:
    // Null (with a log line) when the context is too old or a shader fails.
    static std::unique_ptr<GlBackend> Create();
    ~GlBackend() override;

    const char* name() const override { return "gl"; }
    void Render(RenderFrame& frame) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

private:
    GlBackend() = default;
    bool Init();

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLuint boneVbo = 0;  // a skinned mesh's bone per vertex
        std::uint32_t version = 0;
        GLsizei indexCount = 0;
        std::uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint32_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Instance {
        Vec4 model[4];
        Vec4 color;
        Vec4 emissionGlow;     // rgb emission, a glow
        Vec4 glowColorSmooth;  // rgb glow colour, a smoothness
        Vec4 params;           // x rim, y unlit, z receives shadows, w double-sided
        Vec4 skin;             // x first bone in the palette (-1: placed by model)
    };

    GpuMesh& Upload(const Mesh& mesh);
    GLuint Texture(const TextureData* tex);
    void EnsureTargets(int width, int height, int samples);
    void DestroyTargets();
    void ShadowPass(RenderFrame& f);
    void CopyDepth(int width, int height);
    void DrawSky(RenderFrame& f);
    void DrawMeshes(RenderFrame& f, std::vector<MeshDraw>& draws, bool transparent);
    void DrawInstanced(const std::vector<MeshDraw>& draws, const std::vector<std::uint32_t>& order,
                       bool depthOnly, RenderFrame& f, bool transparent);
    void DrawEffects(RenderFrame& f);
    void DrawUi(const UiDrawList& list, const Mat4& mvp, int fbHeight, bool scissor, RenderFrame& f);
    void DrawPost(const RenderFrame& f);
    void RenderOffscreen(RenderFrame& f);
    void EvictUnused();
    void UploadBones(const RenderFrame& f);
    static void DeleteMesh(GpuMesh& m);

    GlProgram lit_, depth_, sky_, effect_, ui_, post_;
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    GLuint whiteTex_ = 0;
    // The frame's bone palette, read by the vertex shaders as a buffer texture.
    GLuint bonesBuffer_ = 0, bonesTex_ = 0;
    size_t bonesCapacity_ = 0;
    size_t maxBones_ = 21845;  // the smallest limit GL 3.3 allows
    std::vector<Vec4> boneRows_;
    bool bonesCapped_ = false;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    // Scene target (multisampled when asked) and its resolved copy.
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveTex_ = 0;
    // Scene depth for effects, kept while a camera asks for it.
    GLuint depthFbo_ = 0, depthTex_ = 0;
    bool depthValid_ = false;
    int targetW_ = 0, targetH_ = 0, targetSamples_ = -1;

    std::unordered_map<std::uint32_t, GpuMesh> meshes_;
    std::unordered_map<std::uint32_t, GpuTexture> textures_;
    // Camera render targets by texture id: a drawing buffer and the texture images sample.
    struct GpuTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        GLuint texFbo = 0, tex = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::uint32_t, GpuTarget> targets_;
    void DeleteTarget(GpuTarget& t);
    std::vector<Instance> instances_;
    std::vector<std::uint32_t> order_;
    std::uint64_t frame_ = 0;
    int lastW_ = 0, lastH_ = 0;
};

}  // namespace engine
