#pragma once
// The GL backend's shader sources (GLSL 3.30 core), apart from the code that
// compiles and drives them. Vertex (Vs) and fragment (Fs) stages by program:
// lit meshes, shadow depth, sky, effects (particles, trails, ropes), UI and
// the post-process pass.
namespace engine::gl_shaders {

extern const char* const kLitVs;
extern const char* const kLitFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kFullscreenVs;
extern const char* const kSkyFs;
extern const char* const kEffectVs;
extern const char* const kEffectFs;
extern const char* const kUiVs;
extern const char* const kUiFs;
extern const char* const kPostFs;

}  // namespace engine::gl_shaders
