/*
 * Draws one RenderFrame with OpenGL 3.3: bone matrices go up first, then offscreen views, the
 * shadow map, the multisampled scene, a resolve, the post pass into the window and the screen UI
 * on top. Create needs a current context and hands out a backend only when Init has built its
 * programs and buffers. Meshes and textures are uploaded on first use and cached by id and
 * version; the frame counter stamps each use, and copies left unused are dropped. The passes share
 * GL state, so they follow a convention: texture unit 0 stays active between passes, and culling,
 * depth writes and scissoring are put back after a pass changes them.
 */
#include "platform/sdl_gl/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/sdl_gl/GlShaders.h"

namespace engine {
namespace {

using namespace gl_shaders;

// Drops alpha and passes the values on as authored. The sky, effect and post programs get their
// colours this way, while DrawMeshes squares its light colours first.
Vec3 Rgb(const Color& c) {
    return Vec3(c);
}

// Per instance: the model matrix, material (locations 3 to 10) and the skin (12).
constexpr int kInstanceVec4s = 9;
// Location 11 is read per vertex from a mesh's own bone buffer, so the per-instance block has to
// step over it and put its ninth vector at 12.
constexpr GLuint kBoneAttrib = 11, kSkinAttrib = 12;
// Unit 0 holds the UI or resolved scene texture, 1 the shadow map, 2 the depth copy and 3 the
// bones. UploadBones leaves the bones bound here for the whole frame, so other passes must keep
// off this unit.
constexpr GLint kBonesUnit = 3;

// Points the bound vertex array at instance data in the buffer bound to GL_ARRAY_BUFFER, so both
// must be bound before the call. The offset selects the first instance, because GL 3.3 has no
// base-instance draw: with nine vectors of 16 bytes an instance takes 144, and a run starting at
// instance 5 begins at byte 720. The stride must stay equal to sizeof(Instance), which callers use
// to work out that offset.
void InstanceAttribs(size_t offsetBytes) {
    const auto stride = static_cast<GLsizei>(sizeof(Vec4) * kInstanceVec4s);
    for (int i = 0; i < kInstanceVec4s; ++i) {
        // Vectors 0 to 7 land on locations 3 to 10, and vector 8 on 12.
        GLuint loc = i < 8 ? 3u + static_cast<GLuint>(i) : kSkinAttrib;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(
            loc, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(offsetBytes + sizeof(Vec4) * static_cast<size_t>(i)));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
}

}  // namespace

// ------------------------------------------------------------------ set-up

std::unique_ptr<GlBackend> GlBackend::Create() {
    // epoxy packs the version as major * 10 + minor, so 33 stands for 3.3.
    if (epoxy_gl_version() < 33) {
        Log::Error("render: OpenGL 3.3 is needed, the context offers {}.{}", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10);
        return nullptr;
    }
    std::unique_ptr<GlBackend> b(new GlBackend());
    // When Init fails, the unique_ptr destroys the half-built backend on the way out, and the
    // caller gets null.
    if (!b->Init()) return nullptr;
    return b;
}

// Builds the programs first and stops at the first that fails. The closing error check makes a GL
// error raised anywhere in the set-up fail it too.
bool GlBackend::Init() {
    if (!lit_.Build("lit", kLitVs, kLitFs) || !depth_.Build("depth", kDepthVs, kDepthFs) ||
        !sky_.Build("sky", kFullscreenVs, kSkyFs) || !effect_.Build("effect", kEffectVs, kEffectFs) ||
        !ui_.Build("ui", kUiVs, kUiFs) || !post_.Build("post", kFullscreenVs, kPostFs))
        return false;
    // The sky and post passes draw three vertices without any vertex buffer, yet the core profile
    // still demands a bound vertex array.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &streamIbo_);
    // The vertex array must be bound first, because it records the element buffer binding. Each
    // attribute pointer in turn captures whichever array buffer is bound when it is set. Later
    // passes can therefore refill the buffers without describing the layout again.
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    const auto es = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, es,
                          reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, es,
                          reinterpret_cast<const void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, es,
                          reinterpret_cast<const void*>(offsetof(EffectVertex, color)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    const auto us = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    // Unbinding keeps later element buffer binds from changing the UI vertex array.
    glBindVertexArray(0);

    // One white pixel that Texture hands out whenever there is nothing valid to sample.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &bonesBuffer_);
    glGenTextures(1, &bonesTex_);
    GLint texels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    // A bone takes three texels, so a limit of 65536 texels holds 21845 bones. The inner max keeps
    // room for one bone even if the query leaves texels at 0.
    maxBones_ = static_cast<size_t>(std::max(texels, 3)) / 3;

    // Sampler units never change, so they are set once here; each program must be in use while its
    // uniforms are written. Samplers of different types may not share a unit in one draw, which is
    // why the shadow map and the bones get units of their own.
    lit_.Use();
    lit_.Set("uShadowMap", 1);
    lit_.Set("uBones", kBonesUnit);
    depth_.Use();
    depth_.Set("uBones", kBonesUnit);
    ui_.Use();
    ui_.Set("uTex", 0);
    post_.Use();
    post_.Set("uScene", 0);
    effect_.Use();
    effect_.Set("uDepth", 2);
    glUseProgram(0);
    return glGetError() == GL_NO_ERROR;
}

// Frees the GL objects and resets the record, so no deleted name can be used again. The map entry
// itself stays; EvictUnused erases it afterwards.
void GlBackend::DeleteMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    if (m.boneVbo) glDeleteBuffers(1, &m.boneVbo);
    m = GpuMesh();
}

// The GL context must still be current here, since each of these names is released through it.
GlBackend::~GlBackend() {
    for (auto& entry : meshes_) DeleteMesh(entry.second);
    glDeleteBuffers(1, &bonesBuffer_);
    glDeleteTextures(1, &bonesTex_);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    DestroyTargets();
    for (auto& entry : targets_) DeleteTarget(entry.second);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    GLuint vaos[] = {emptyVao_, streamVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[] = {instanceVbo_, streamVbo_, streamIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(5, bufs);
    glDeleteTextures(1, &whiteTex_);
}

// Zeroing the names matters as much as deleting them: CopyDepth tests depthTex_ to decide whether
// to build its copy, so a resize also renews that one at the new size. A sample count of -1
// matches no request, which forces the next EnsureTargets to rebuild.
void GlBackend::DestroyTargets() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveTex_) glDeleteTextures(1, &resolveTex_);
    if (depthFbo_) glDeleteFramebuffers(1, &depthFbo_);
    if (depthTex_) glDeleteTextures(1, &depthTex_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = resolveTex_ = depthFbo_ = depthTex_ = 0;
    targetW_ = targetH_ = 0;
    targetSamples_ = -1;
}

// Rebuilds the scene and resolve targets only when the size or sample count differs from the last
// call, so an unchanged frame costs three comparisons.
void GlBackend::EnsureTargets(int w, int h, int samples) {
    if (w == targetW_ && h == targetH_ && samples == targetSamples_) return;
    DestroyTargets();
    // Recorded before anything is created, so a combination the driver rejects is logged once and
    // not again each frame.
    targetW_ = w;
    targetH_ = h;
    targetSamples_ = samples;
    glGenTextures(1, &resolveTex_);
    glBindTexture(GL_TEXTURE_2D, resolveTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture would
    // count as incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex_, 0);

    // The scene is drawn into renderbuffers because nothing samples them directly: colour reaches
    // the post pass through the resolve texture, and depth reaches the effects through CopyDepth.
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    // Colour and depth must be given the same sample count, or the framebuffer is incomplete.
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render: scene target {}x{} with {} samples is incomplete", w, h, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ------------------------------------------------------------------ resources

GlBackend::GpuMesh& GlBackend::Upload(const Mesh& mesh) {
    // Returns the GPU copy of the mesh, creating it on first sight and refilling it when the
    // version has moved. The use is stamped before the early return, so a mesh that never changes
    // still counts as drawn. Changed vertices show up only after the mesh's version changes.
    GpuMesh& g = meshes_[mesh.id()];
    g.lastUsed = frame_;
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const auto s = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
        // Stored in the vertex array, which is why the other branch binds only the vertex array
        // and the vertex buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    // Only a hint for where the driver places the data; a dynamic mesh is expected to be refilled
    // often.
    GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Skinned meshes carry one bone byte per vertex in a separate buffer, so unskinned ones pay
    // nothing for it.
    if (mesh.skinned()) {
        if (!g.boneVbo) glGenBuffers(1, &g.boneVbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.boneVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.bones.size()), mesh.bones.data(), usage);
        glEnableVertexAttribArray(kBoneAttrib);
        // Not normalised: byte 7 arrives as 7.0 and can serve as an index.
        glVertexAttribPointer(kBoneAttrib, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);
        // The vertex upload below goes to whatever is bound here; without this rebind it would
        // overwrite the bone bytes.
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    } else if (g.boneVbo) {
        // The mesh was skinned in an earlier version. With the array switched off, GL supplies a
        // constant for the attribute (0 unless set otherwise) instead of reading old bones; the
        // buffer is kept in case skinning returns.
        glDisableVertexAttribArray(kBoneAttrib);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), usage);
    // Goes to the element buffer recorded in the bound vertex array, so that must stay bound until
    // this is done.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 usage);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.version = mesh.version();
    glBindVertexArray(0);
    return g;
}

GLuint GlBackend::Texture(const TextureData* tex) {
    // Render targets have no pixels to upload. Their texture is the one RenderOffscreen made under
    // the same id, and white stands in until there is one.
    if (tex && tex->renderTarget) {
        auto it = targets_.find(tex->id);
        return it != targets_.end() && it->second.tex ? it->second.tex : whiteTex_;
    }
    // A short pixel array would make the upload read past its end: 64 x 32 needs 8192 bytes. The
    // product is taken in size_t, so large sizes do not overflow int.
    if (!tex || tex->width <= 0 || tex->height <= 0 ||
        tex->pixels.size() < static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4)
        return whiteTex_;
    GpuTexture& t = textures_[tex->id];
    t.lastUsed = frame_;
    // A cached texture is returned without being bound, so the caller has to bind the result.
    if (t.id && t.version == tex->version) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels.data());
    // The filter is applied only on upload, so a change to linearFilter takes effect with the next
    // version.
    GLint filter = tex->linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = tex->version;
    return t.id;
}

// Sweeps on every 120th frame and drops what has gone more than 600 frames without use, so a copy
// goes 601 to 720 frames after its last draw. A mesh or texture that turns up again later is
// simply uploaded anew.
void GlBackend::EvictUnused() {
    // Meshes and textures are freed on the CPU side without telling us; drop
    // GPU copies nobody drew for a while (ids are never reused).
    if (frame_ % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > 600) {
            DeleteMesh(it->second);
            // erase returns the next entry, so the iterator advances only in the other branch.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > 600) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// ------------------------------------------------------------------ passes

void GlBackend::Render(RenderFrame& f) {
    // Advanced before any drawing, so the uses of this frame are stamped with its own number.
    ++frame_;
    // Last frame's depth copy no longer matches; DrawEffects may sample it only after CopyDepth
    // has run again.
    depthValid_ = false;
    // A window of zero size still gets valid 1 x 1 targets.
    const int w = std::max(f.camera.width, 1);
    const int h = std::max(f.camera.height, 1);
    // Kept for ReadPixels, which runs outside a frame.
    lastW_ = w;
    lastH_ = h;
    int samples = std::clamp(RenderSettings::msaaSamples, 1, 8);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A setting of 8 on a driver that allows 4 ends up as 4, and a setting of 0 was already raised
    // to 1.
    samples = std::min(samples, static_cast<int>(maxSamples));
    EnsureTargets(w, h, samples);
    glEnable(GL_CULL_FACE);
    // Clockwise triangles face the camera, the opposite of GL's default, so meshes must be wound
    // that way.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // Bones come first because the lit and depth programs both read them. Offscreen views come
    // before the main one, so UI panels can show this frame's picture of them.
    UploadBones(f);
    RenderOffscreen(f);
    if (f.hasCamera && f.sun.shadowMode > 0 && !f.shadowCasters.empty()) ShadowPass(f);

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    // glClear obeys the scissor box and the write masks, so these are opened up before it. The
    // viewport is set again because the offscreen and shadow passes leave their own behind.
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Without a camera the scene stays black, but the resolve, the post pass and the screen UI
    // still run.
    Color bg = f.hasCamera ? f.camera.background : Color(0.f, 0.f, 0.f, 1.f);
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (f.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawMeshes(f, f.opaque, false);
        // After the opaque meshes, so the depth test skips every covered pixel.
        if (f.camera.clearToSky) DrawSky(f);
        // Taken between the opaque and transparent draws, so it holds solid surfaces only and
        // effects can be compared with what lies behind them.
        if (f.camera.depthTexture) CopyDepth(w, h);
        glEnable(GL_BLEND);
        // Transparent surfaces are still tested against solid depth but do not write their own, or
        // a near one would hide what is drawn after it.
        glDepthMask(GL_FALSE);
        DrawMeshes(f, f.transparent, true);
        DrawEffects(f);
        if (f.ui) {
            // World panels are visible from both sides. They are drawn without clip rectangles,
            // which DrawUi applies in window pixels, and before the resolve, so post effects cover
            // them but not the screen UI.
            glDisable(GL_CULL_FACE);
            for (const auto& wl : f.ui->world)
                if (wl.list) DrawUi(*wl.list, f.camera.viewProjection * wl.model, h, false, f);
            glEnable(GL_CULL_FACE);
        }
        glDepthMask(GL_TRUE);
    }

    // Resolve, then the post pass into the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Resolving a multisampled source requires both rectangles to have the same size.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    DrawPost(f);

    if (f.ui) {
        glEnable(GL_BLEND);
        // Alpha is blended with its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75. Using the colour factors for alpha as well would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Window pixels, origin top-left, +y down.
        Mat4 ortho = glm::ortho(0.f, static_cast<float>(w), static_cast<float>(h), 0.f, -1.f, 1.f);
        for (const UiDrawList* l : f.ui->screen)
            if (l) DrawUi(*l, ortho, h, true, f);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Runs last, when everything this frame drew has been stamped.
    EvictUnused();
}

// Packs the frame's bone matrices into a buffer texture that instances index through firstBone. It
// must run before any mesh pass, shadows included.
void GlBackend::UploadBones(const RenderFrame& f) {
    // Past the limit the shader reads zeros: those models collapse to a point and vanish.
    const size_t count = std::min(f.bones.size(), maxBones_);
    // The flag limits the warning to once per backend instead of once a frame.
    if (count < f.bones.size() && !bonesCapped_) {
        Log::Warn("render: {} bone matrices in one frame, more than the GPU's {}; some models are not drawn",
                  f.bones.size(), maxBones_);
        bonesCapped_ = true;
    }
    // Three rows a bone: a quarter fewer fetches per vertex than whole matrices.
    boneRows_.resize(std::max<size_t>(count, 1) * 3);
    for (size_t i = 0; i < count; ++i) {
        // glm stores columns, so after transposing, t[r] is row r of the bone. The fourth row is
        // dropped, which works only for affine matrices, where it is 0, 0, 0, 1.
        const Mat4 t = glm::transpose(f.bones[i]);
        for (size_t r = 0; r < 3; ++r) boneRows_[i * 3 + r] = t[static_cast<int>(r)];
    }
    // Orphaned and refilled each frame; never empty, so the texture is always complete.
    const size_t bytes = boneRows_.size() * sizeof(Vec4);
    glBindBuffer(GL_TEXTURE_BUFFER, bonesBuffer_);
    // Capacity at least doubles when it has to grow, so a slowly rising bone count seldom changes
    // the size: from 4800 bytes, a need for 5000 allocates 9600.
    if (bytes > bonesCapacity_) bonesCapacity_ = std::max(bytes, bonesCapacity_ * 2);
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(bonesCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), boneRows_.data());
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0 + kBonesUnit);
    glBindTexture(GL_TEXTURE_BUFFER, bonesTex_);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, bonesBuffer_);
    // Back to unit 0, because later code binds textures to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
}

void GlBackend::DeleteTarget(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.texFbo) glDeleteFramebuffers(1, &t.texFbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.tex) glDeleteTextures(1, &t.tex);
    t = GpuTarget();
}

// Draws each offscreen view with its own mesh lists but the frame's lights and environment. The
// frame's camera and shadow mode are overwritten on the way, so both must be restored before the
// main passes read them. Effects and UI are not drawn here.
void GlBackend::RenderOffscreen(RenderFrame& f) {
    if (f.offscreen.empty()) return;
    // The passes below draw through the main-view code paths: lend them each view.
    const CameraView mainView = f.camera;
    const int shadowMode = f.sun.shadowMode;
    // The main view's shadow map has not been drawn yet at this point of the frame, so these views
    // go without shadows.
    f.sun.shadowMode = 0;
    for (OffscreenView& o : f.offscreen) {
        if (!o.target) continue;
        const int w = std::max(o.target->width, 1), h = std::max(o.target->height, 1);
        GpuTarget& t = targets_[o.target->id];
        t.lastUsed = frame_;
        // A new size rebuilds the whole set, since the storage of all three images depends on it.
        if (t.width != w || t.height != h) {
            DeleteTarget(t);
            t.width = w;
            t.height = h;
            // Two framebuffers are needed: drawing goes to the renderbuffers, and the finished
            // colour is then copied into the texture that the UI samples.
            glGenRenderbuffers(1, &t.color);
            glBindRenderbuffer(GL_RENDERBUFFER, t.color);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
            glGenTextures(1, &t.tex);
            glBindTexture(GL_TEXTURE_2D, t.tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenFramebuffers(1, &t.texFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.texFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Error("render: camera target {}x{} is incomplete", w, h);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The background's alpha is kept, so a clear background lets the panel show through.
        const Color bg = o.camera.background;
        // With a sky the picture is opaque throughout, whatever alpha the background has.
        glClearColor(bg.r, bg.g, bg.b, o.camera.clearToSky ? 1.f : bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        f.camera = o.camera;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawMeshes(f, o.opaque, false);
        if (o.camera.clearToSky) DrawSky(f);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        DrawMeshes(f, o.transparent, true);
        // Depth writes must be on again for the next view's depth clear to have any effect.
        glDepthMask(GL_TRUE);
        // Flipped on the way, so the texture's rows run top to bottom like every UI texture.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.texFbo);
        // The destination runs from h down to 0, which mirrors the rows: source row 0 lands in row
        // h - 1.
        glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f.camera = mainView;
    f.sun.shadowMode = shadowMode;
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (frame_ - it->second.lastUsed > 600) {
            DeleteTarget(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies the scene's depth into a texture, because the effects cannot sample a renderbuffer, least
// of all the one they are being tested against. The texture is made on first use and needs no size
// check, as DestroyTargets clears it whenever the scene size changes.
void GlBackend::CopyDepth(int w, int h) {
    if (!depthTex_) {
        // Same format as the scene's depth buffer: depth blits need an exact match.
        glGenTextures(1, &depthTex_);
        glBindTexture(GL_TEXTURE_2D, depthTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &depthFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, depthFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
        // There is no colour attachment, so the framebuffer must be told not to expect one, or GL
        // 3.3 may treat it as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthFbo_);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // The transparent passes go on drawing into the scene, so it has to be bound again before
    // returning.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    depthValid_ = true;
}

// Renders the casters' depth as seen from the sun into a square map that DrawMeshes samples later
// in the frame. It leaves its own framebuffer and viewport set; Render replaces both right after.
void GlBackend::ShadowPass(RenderFrame& f) {
    const int size = std::clamp(RenderSettings::shadowMapSize, 64, 8192);
    // Storage is made anew only when the clamped setting changes. The texture name is kept, and
    // glTexImage2D replaces its contents.
    if (size != shadowSize_) {
        if (!shadowTex_) glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A lookup now returns the outcome of comparing depths instead of the depth itself, which
        // lets linear filtering soften shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth slightly away from the sun, more on steep slopes, so lit surfaces do not
    // shadow themselves through rounding.
    glPolygonOffset(1.5f, 2.f);
    glDisable(GL_CULL_FACE);  // thin and open shapes must cast too
    depth_.Use();
    depth_.Set("uViewProj", f.sun.shadowViewProjection);
    // Sorting by mesh puts equal meshes side by side for DrawInstanced: casters A, B, A become
    // order 0, 2, 1 and take two draw calls instead of three. The sort need not be stable, as the
    // nearest depth wins in any order.
    order_.resize(f.shadowCasters.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return f.shadowCasters[a].mesh->id() < f.shadowCasters[b].mesh->id();
    });
    DrawInstanced(f.shadowCasters, order_, true, f, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

// Fills the pixels the opaque meshes left open with one large triangle that is depth tested but
// writes no depth. It switches depth writes and culling back on at the end, so a caller that wants
// them off must do that afterwards.
void GlBackend::DrawSky(RenderFrame& f) {
    const Environment& e = f.environment;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    sky_.Set("uInvViewProj", glm::inverse(f.camera.viewProjection));
    sky_.Set("uCamPos", f.camera.position);
    sky_.Set("uTop", Rgb(e.skyTop));
    sky_.Set("uHorizon", Rgb(e.skyHorizon));
    sky_.Set("uBottom", Rgb(e.skyBottom));
    sky_.Set("uSunDir", f.sun.direction);
    sky_.Set("uSunColor", Rgb(f.sun.color) * f.sun.intensity);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++f.stats.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Sets up everything a view's lit draws have in common, then chooses a draw order and leaves the
// batching to DrawInstanced. An empty list returns before any GL state is touched.
void GlBackend::DrawMeshes(RenderFrame& f, std::vector<MeshDraw>& draws, bool transparent) {
    if (draws.empty()) return;
    lit_.Use();
    const Environment& e = f.environment;
    lit_.Set("uViewProj", f.camera.viewProjection);
    lit_.Set("uShadowVP", f.sun.shadowViewProjection);
    // One and a half shadow texels, measured in world units, so the offset follows the resolution
    // of the map.
    lit_.Set("uNormalOffset", f.sun.shadowTexelWorld * 1.5f);
    lit_.Set("uSunDir", f.sun.direction);
    // Light colours are authored like surface colours; light in linear space.
    auto lin = [](const Color& c) { return Vec3(c) * Vec3(c); };
    // Squaring stands in for a gamma of 2: an authored 0.5 becomes 0.25. Intensity multiplies
    // afterwards and so is not squared.
    lit_.Set("uSunColor", lin(f.sun.color) * f.sun.intensity);
    // The mode and caster tests match the ones Render uses before calling ShadowPass. Loosening
    // them here would sample a map from an earlier frame.
    const bool shadows = f.sun.shadowMode > 0 && shadowTex_ != 0 && !f.shadowCasters.empty();
    lit_.Set("uShadowMode", shadows ? f.sun.shadowMode : 0);
    lit_.Set("uShadowStrength", f.sun.shadowStrength);
    // shadowSize_ may still be unset before the first shadow pass; the max avoids a division by
    // zero.
    const float size = static_cast<float>(std::max(shadowSize_, 1));
    lit_.Set("uShadowTexel", Vec2(1.f / size));
    // Shadows fade over the last fifth of their range: with a shadow distance of 50 and a far clip
    // of 100 the fade runs from 40 to 50.
    const float dist = std::min(RenderSettings::shadowDistance, f.camera.farClip);
    lit_.Set("uShadowFade", Vec2(dist * 0.8f, dist));
    lit_.Set("uAmbientSky", lin(e.ambientSky));
    lit_.Set("uAmbientGround", lin(e.ambientGround));
    lit_.Set("uAmbientUp", e.ambientUp);
    lit_.Set("uCamPos", f.camera.position);
    lit_.Set("uCamFwd", f.camera.forward());
    lit_.Set("uFog", e.fog ? 1 : 0);
    lit_.Set("uFogColor", lin(e.fogColor));
    lit_.Set("uFogRange", Vec2(e.fogStart, e.fogEnd));
    // Only the first four point lights count, so their order in the frame decides which ones light
    // the scene.
    const int pc = static_cast<int>(std::min<size_t>(f.pointLights.size(), 4));
    lit_.Set("uPointCount", pc);
    Vec4 pos[4], col[4];
    for (int i = 0; i < pc; ++i) {
        // Keeps the range above zero even for a light that gives none.
        pos[i] = Vec4(f.pointLights[i].position, std::max(f.pointLights[i].range, 1e-3f));
        col[i] = Vec4(lin(f.pointLights[i].color) * f.pointLights[i].intensity, 1.f);
    }
    if (pc > 0) {
        glUniform4fv(lit_.Location("uPointPos"), pc, &pos[0].x);
        glUniform4fv(lit_.Location("uPointColor"), pc, &col[0].x);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);

    // Indices are sorted rather than the draws, so the frame's lists keep their order and no
    // matrices are moved.
    order_.resize(draws.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
    if (!transparent) {
        // Group by cull mode and mesh for instancing; the stable sort keeps
        // front-to-back order inside a group.
        std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
            const MeshDraw& x = draws[a];
            const MeshDraw& y = draws[b];
            // Single-sided draws go first, so culling has to change at most once across the list.
            if (x.material->doubleSided != y.material->doubleSided) return !x.material->doubleSided;
            return x.mesh->id() < y.mesh->id();
        });
    }
    DrawInstanced(draws, order_, false, f, transparent);
    glActiveTexture(GL_TEXTURE1);
    // The map is unbound so that it is not still attached for sampling when ShadowPass next
    // renders into it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Writes the instance data in draw order, uploads it in one go, then issues one instanced call for
// each run of neighbours that can share GL state. Meshes A, A, B give the runs [0, 2) and [2, 3).
// Batching depends entirely on the order passed in, as nothing is regrouped here.
void GlBackend::DrawInstanced(const std::vector<MeshDraw>& draws, const std::vector<std::uint32_t>& order,
                              bool depthOnly, RenderFrame& f, bool transparent) {
    instances_.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const MeshDraw& d = draws[order[i]];
        Instance& in = instances_[i];
        for (int c = 0; c < 4; ++c) in.model[c] = d.model[c];
        // A float holds whole numbers exactly up to 16777216, far beyond any bone index that fits
        // the buffer.
        in.skin = Vec4(static_cast<float>(d.firstBone), 0.f, 0.f, 0.f);
        // The shadow pass never reads the material, so those fields keep whatever an earlier pass
        // left in them.
        if (depthOnly) continue;
        const Material& m = *d.material;
        in.color = m.color;
        in.emissionGlow = Vec4(Vec3(m.emission), d.glow);
        in.glowColorSmooth = Vec4(Vec3(d.glowColor), m.smoothness);
        in.params = Vec4(m.rim, m.unlit ? 1.f : 0.f, d.receiveShadows ? 1.f : 0.f, m.doubleSided ? 1.f : 0.f);
    }
    // One upload serves all the runs below. Capacity at least doubles when it grows and never
    // shrinks.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    size_t i = 0;
    while (i < order.size()) {
        const MeshDraw& first = draws[order[i]];
        size_t j = i + 1;
        // Transparent draws keep strict back-to-front order: only neighbours batch.
        while (j < order.size()) {
            const MeshDraw& d = draws[order[j]];
            if (d.mesh != first.mesh) break;
            // Only state that cannot vary within a call breaks a run. Colour, glow and the other
            // material values travel per instance, so draws with different materials can still
            // share a call. Opaque draws ignore the blend mode.
            if (!depthOnly && (d.material->doubleSided != first.material->doubleSided ||
                               (transparent && d.material->blend != first.material->blend)))
                break;
            ++j;
        }
        // May upload the mesh, which changes the bound vertex array and array buffer, so the
        // bindings below have to come after it.
        GpuMesh& g = Upload(*first.mesh);
        if (!depthOnly) {
            if (first.material->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            if (transparent) {
                if (first.material->blend == BlendMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        glBindVertexArray(g.vao);
        // The attribute pointers capture the buffer bound at this moment; with the mesh's own
        // buffer still bound they would read vertices as instances.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        InstanceAttribs(i * sizeof(Instance));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++f.stats.drawCalls;
        i = j;
    }
    // The last run may have been double-sided; later passes expect culling to be on.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Draws each batch in list order from its own vertices. It relies on Render having turned blending
// on and depth writes off.
void GlBackend::DrawEffects(RenderFrame& f) {
    if (f.effects.empty()) return;
    const Environment& e = f.environment;
    effect_.Use();
    effect_.Set("uViewProj", f.camera.viewProjection);
    effect_.Set("uCamPos", f.camera.position);
    effect_.Set("uCamFwd", f.camera.forward());
    effect_.Set("uFog", e.fog ? 1 : 0);
    effect_.Set("uFogColor", Rgb(e.fogColor));
    effect_.Set("uFogRange", Vec2(e.fogStart, e.fogEnd));
    // Soft edges need a depth copy made in this frame and a perspective camera; otherwise nothing
    // is bound to unit 2 and the shader is told not to use it.
    const bool soft = depthValid_ && f.camera.depthTexture && !f.camera.orthographic;
    effect_.Set("uSoft", soft ? 1 : 0);
    effect_.Set("uNearFar", Vec2(f.camera.nearClip, f.camera.farClip));
    effect_.Set("uViewport", Vec2(static_cast<float>(targetW_), static_cast<float>(targetH_)));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, soft ? depthTex_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    for (const EffectBatch* b : f.effects) {
        if (!b || b->indices.empty()) continue;
        const bool add = b->blend == BlendMode::Additive;
        if (add)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Any shape other than SoftDisc takes the second path.
        effect_.Set("uShape", b->shape == EffectShape::SoftDisc ? 0 : 1);
        effect_.Set("uAdditive", add ? 1 : 0);
        // Each batch replaces the whole buffer contents, so draws already queued keep the data
        // they were issued with.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->vertices.size() * sizeof(EffectVertex)),
                     b->vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(b->indices.size() * sizeof(std::uint32_t)), b->indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b->indices.size()), GL_UNSIGNED_INT, nullptr);
        ++f.stats.drawCalls;
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_CULL_FACE);
}

// Uploads the list once, then draws its commands in order, each as a range of the shared index
// buffer. The caller turns blending on and decides about depth testing and culling. Clip
// rectangles are applied only when scissor is set, because they are taken as window pixels.
void GlBackend::DrawUi(const UiDrawList& list, const Mat4& mvp, int fbHeight, bool scissor, RenderFrame& f) {
    if (list.indices.empty() || list.commands.empty()) return;
    ui_.Use();
    ui_.Set("uMvp", mvp);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawCmd& c : list.commands) {
        // Skips a command whose range runs past the indices: offset 90 with count 12 does not fit
        // in 100. The sum is formed in size_t, where it cannot wrap on a 64-bit build.
        if (c.indexCount == 0 || static_cast<size_t>(c.indexOffset) + c.indexCount > list.indices.size())
            continue;
        // A rectangle without positive width, such as one of all zeros, means no clipping rather
        // than nothing drawn.
        if (scissor && c.clip.z > c.clip.x) {
            glEnable(GL_SCISSOR_TEST);
            // Edges are rounded outwards so that partly covered pixels are kept.
            int x0 = static_cast<int>(std::floor(c.clip.x)), y0 = static_cast<int>(std::floor(c.clip.y));
            int x1 = static_cast<int>(std::ceil(c.clip.z)), y1 = static_cast<int>(std::ceil(c.clip.w));
            // The list counts y from the top and glScissor from the bottom: in a 720-pixel window,
            // a clip from y 100 to 200 starts at 520. GL rejects negative sizes, hence the max.
            glScissor(x0, fbHeight - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Binding here is needed even right after an upload may have done so, since a cached
        // texture comes back unbound.
        glBindTexture(GL_TEXTURE_2D, Texture(c.texture));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(c.indexOffset) * sizeof(std::uint32_t)));
        ++f.stats.drawCalls;
    }
    // A scissor left on would also cut off later clears and blits.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Copies the resolved scene into the window, applying vignette and colour fringing on the way.
// With post effects disabled it still has to run, as this draw is what brings the scene to the
// window; the strengths are just set to zero.
void GlBackend::DrawPost(const RenderFrame& f) {
    const PostSettings& p = f.post;
    post_.Use();
    post_.Set("uVignette", p.enabled ? std::clamp(p.vignetteIntensity, 0.f, 1.f) : 0.f);
    // The lower limit keeps the width of the fade from reaching zero.
    post_.Set("uSmoothness", std::clamp(p.vignetteSmoothness, 0.01f, 1.f));
    post_.Set("uVignetteColor", Rgb(p.vignetteColor));
    post_.Set("uVignetteCenter", p.vignetteCenter);
    post_.Set("uChromatic", p.enabled ? std::clamp(p.chromaticAberration, 0.f, 1.f) : 0.f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolveTex_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Reads the window's back buffer at the size of the last Render, so it must be called after a
// frame and before the buffers are swapped, when the contents become undefined. Before the first
// frame it returns false and leaves the outputs untouched.
bool GlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (lastW_ <= 0 || lastH_ <= 0) return false;
    width = lastW_;
    height = lastH_;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom to top; images run top to bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swapping only the first half is enough: with 5 rows, 0 trades with 4 and 1 with 3, while row
    // 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
