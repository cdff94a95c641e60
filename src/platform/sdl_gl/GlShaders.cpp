/*
 * Holds the GLSL 3.30 sources of the renderer as C strings. The lit and depth vertex shaders are
 * joined at startup from their own text and one shared placement block, so both put a vertex in
 * the same spot; the others are plain literals. Lit shading squares its surface colours into
 * linear light and takes a square root at the end, while the sky, effect and UI stages work on
 * colours as given. Attribute locations, uniform names and the varyings between stages are the
 * contract with the calling code, so a change to one must be matched on the other side.
 */
#include "platform/sdl_gl/GlShaders.h"

#include <string>

namespace engine::gl_shaders {

namespace {
// Where a mesh instance's vertex goes, shared by the lit and the depth pass:
// the instance's model matrix, or for a skinned draw its vertex's bone.
const char* const kPlacement = R"(
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 11) in float aBone;
layout(location = 12) in vec4 iSkin;
// Bone matrices of skinned draws, the three top rows of each (its bottom row
// is 0 0 0 1) in three texels; iSkin.x is the draw's first bone there
// (negative: placed by iModel).
uniform samplerBuffer uBones;
mat4 modelMatrix() {
    if (iSkin.x < 0.0) return mat4(iModel0, iModel1, iModel2, iModel3);
    int b = (int(iSkin.x) + int(aBone + 0.5)) * 3;
    vec4 r0 = texelFetch(uBones, b), r1 = texelFetch(uBones, b + 1), r2 = texelFetch(uBones, b + 2);
    return mat4(r0.x, r1.x, r2.x, 0.0, r0.y, r1.y, r2.y, 0.0, r0.z, r1.z, r2.z, 0.0, r0.w, r1.w, r2.w, 1.0);
}
)";
}  // namespace

namespace {
// Lighting runs per vertex: on faceted low-poly meshes that is per face
// anyway, and it keeps the fragment work (the cost on a software rasteriser)
// to the shadow lookup, glow and fog.
const std::string kLitVsText = std::string(R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iGlowColor;
layout(location = 10) in vec4 iParams;
)") + kPlacement + R"(
uniform mat4 uViewProj;
uniform mat4 uShadowVP;
uniform float uNormalOffset;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec2 uShadowFade;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uAmbientUp;
uniform vec3 uCamPos;
uniform vec3 uCamFwd;
uniform int uFog;
uniform vec2 uFogRange;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec4 uPointColor[4];
out vec3 vAmbient;
out vec3 vDirect;
out vec4 vShadowPos;
out float vShadowFade;
out float vFog;
out float vAlpha;
flat out vec4 vGlow;
flat out float vReceive;
// Gamma 2: close to sRGB and much cheaper than pow on a software rasteriser.
vec3 toLinear(vec3 c) { return c * c; }
void main() {
    mat4 model = modelMatrix();
    vec4 wp = model * vec4(aPos, 1.0);
    mat3 m3 = mat3(model);
    // Inverse-transpose of a rotation-and-scale matrix without an inverse.
    vec3 invS2 = vec3(1.0 / max(dot(m3[0], m3[0]), 1e-12), 1.0 / max(dot(m3[1], m3[1]), 1e-12),
                      1.0 / max(dot(m3[2], m3[2]), 1e-12));
    vec3 n = normalize(m3 * (aNormal * invS2));
    vec3 toCam = uCamPos - wp.xyz;
    if (iParams.w > 0.5 && dot(n, toCam) < 0.0) n = -n;  // double-sided: light the side we see
    vec4 c = aColor * iColor;
    vec3 base = toLinear(c.rgb);
    vAlpha = c.a;
    float viewDepth = dot(-toCam, uCamFwd);
    if (iParams.y > 0.5) {
        vAmbient = base;
        vDirect = vec3(0.0);
    } else {
        vec3 L = -uSunDir;
        float ndl = dot(n, L);
        // Slightly wrapped diffuse: soft terminators read better on small screens.
        float diff = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
        vec3 amb = mix(uAmbientGround, uAmbientSky, dot(n, uAmbientUp) * 0.5 + 0.5);
        vec3 V = normalize(toCam);
        vec3 H = normalize(L + V);
        float smoothness = iGlowColor.a;
        float power = exp2(10.0 * smoothness + 1.0);
        float specular = pow(max(dot(n, H), 0.0), power) * smoothness * (power + 8.0) / 25.0 * max(ndl, 0.0);
        float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0) * iParams.x;
        vAmbient = base * amb + rim * mix(amb, uSunColor, 0.3) * 0.6;
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - wp.xyz;
            float dist = length(d);
            float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            vAmbient += base * uPointColor[i].rgb * (att * att) * max(dot(n, d / max(dist, 1e-4)), 0.0);
        }
        vDirect = uSunColor * (base * diff + specular * 0.5);
    }
    vAmbient += toLinear(iEmission.rgb);
    float g = max(iEmission.a, 0.0);
    vGlow = vec4(toLinear(iGlowColor.rgb), g / (g + 1.0));
    vReceive = iParams.z;
    vShadowPos = uShadowVP * vec4(wp.xyz + n * uNormalOffset, 1.0);
    // Fade out towards the shadow distance so the map's edge never shows.
    vShadowFade = smoothstep(uShadowFade.x, uShadowFade.y, viewDepth);
    vFog = uFog == 1 ? clamp((viewDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0) : 0.0;
    gl_Position = uViewProj * wp;
}
)";
}  // namespace
// Points into kLitVsText, which must stay unmodified and is initialised first because it stands
// earlier in this file. Static initialisers in other files may still see null here. In the shader,
// normals are divided by each axis's squared scale before the matrix applies it once: a scale of 2
// gives 2 / 4 = 1/2, as the inverse-transpose would. A point light of range 10 at distance 5 keeps
// 0.5 squared, a quarter of its strength.
const char* const kLitVs = kLitVsText.c_str();

// Shadow scales only vDirect, so ambient, rim, point lights and emission survive in full shade. At
// strength 0.5 a fully shadowed pixel keeps half its sun, and three quarters once vShadowFade
// reaches 0.5. Positions outside the shadow map count as lit. Fog is mixed after glow, so distant
// glowing objects fade too. The shoulder leaves values up to 0.8 alone and turns 1.0 into 1 / 1.1,
// about 0.91, before the square root. uShadowMap needs depth comparison enabled on its texture.
const char* const kLitFs = R"(#version 330 core
in vec3 vAmbient;
in vec3 vDirect;
in vec4 vShadowPos;
in float vShadowFade;
in float vFog;
in float vAlpha;
flat in vec4 vGlow;
flat in float vReceive;
uniform int uShadowMode;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
out vec4 oColor;
// Rotated grid; each tap is a bilinear 2x2 compare, so four give a soft edge.
const vec2 kTaps[4] = vec2[](vec2(-0.35, -0.95), vec2(0.95, -0.35), vec2(0.35, 0.95), vec2(-0.95, 0.35));
float shadowAt() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    if (uShadowMode == 1) return texture(uShadowMap, p);
    float s = 0.0;
    for (int i = 0; i < 4; ++i) s += texture(uShadowMap, vec3(p.xy + kTaps[i] * uShadowTexel * 1.5, p.z));
    return s * 0.25;
}
void main() {
    float sun = 1.0;
    if (uShadowMode > 0 && vReceive > 0.5 && vShadowFade < 1.0)
        sun = mix(1.0, mix(shadowAt(), 1.0, vShadowFade), uShadowStrength);
    vec3 col = vAmbient + vDirect * sun;
    col = mix(col, vGlow.rgb, vGlow.a);
    col = mix(col, uFogColor, vFog);
    // Gentle shoulder instead of a hard clip for bright highlights.
    col = col / (1.0 + max(col - 0.8, vec3(0.0)) * 0.5);
    oColor = vec4(sqrt(clamp(col, 0.0, 1.0)), vAlpha);
}
)";

namespace {
// Sharing the placement block makes a skinned mesh's shadow follow its pose, but this pass then
// also needs the instance attributes and uBones. With a first bone of 10 and a vertex bone of 2,
// the matrix rows come from texels 36 to 38. Adding 0.5 before the cast rounds the float bone
// index to the nearest integer.
const std::string kDepthVsText = std::string(R"(#version 330 core
layout(location = 0) in vec3 aPos;
)") + kPlacement + R"(
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (modelMatrix() * vec4(aPos, 1.0)); }
)";
}  // namespace
const char* const kDepthVs = kDepthVsText.c_str();

// Writes no colour; the rasteriser supplies the depth value by itself.
const char* const kDepthFs = R"(#version 330 core
void main() {}
)";

// Builds one oversized triangle from gl_VertexID alone, so a draw of three vertices needs no
// attributes. Ids 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), which covers the screen without a
// diagonal seam, and vUv runs 0 to 1 across the visible part. Depth is exactly the far plane, so
// against a buffer cleared to 1.0 a less-than depth test would reject it, while less-or-equal
// passes.
const char* const kFullscreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Unprojects the pixel's far-plane point to get a world-space view direction, whose y picks the
// gradient. The lower half negates t because pow is undefined for a negative base. The exponent
// 0.6 leaves the horizon colour quickly: t = 0.25 is already about 0.44 of the way to uTop. Of the
// two sun terms, the 400 power is a tight disc, nearly gone 10 degrees off, where the 12 power
// still holds about 0.83 of its halo.
const char* const kSkyFs = R"(#version 330 core
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec4 p = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, pow(t, 0.6)) : mix(uHorizon, uBottom, pow(-t, 0.6));
    float s = max(dot(dir, -uSunDir), 0.0);
    c += uSunColor * (pow(s, 400.0) * 0.6 + pow(s, 12.0) * 0.08);
    oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. vDepth is measured along the
// camera's forward axis, not as straight-line distance, to match the scene depth it is compared
// with; uCamFwd must therefore be unit length.
const char* const kEffectVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uCamFwd;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDepth = dot(aPos - uCamPos, uCamFwd);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// viewDepth undoes a perspective projection: stored depth 0 gives the near distance, 1 the far,
// and 0.5 with near 1 and far 3 gives 1.5. A soft particle 0.3 units in front of the scene keeps
// half its alpha. Additive effects lose alpha in fog instead of taking its colour, since adding
// fog colour would brighten the picture.
const char* const kEffectFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform int uShape;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uAdditive;
uniform int uSoft;
uniform sampler2D uDepth;
uniform vec2 uNearFar;
uniform vec2 uViewport;
out vec4 oColor;
float viewDepth(float d) {
    float n = uNearFar.x, f = uNearFar.y;
    return 2.0 * n * f / (f + n - (d * 2.0 - 1.0) * (f - n));
}
void main() {
    vec4 c = vColor;
    if (uShape == 0) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.45, 1.0, r);
    }
    if (uSoft == 1) {
        // Fade where the particle meets the scene instead of cutting a hard line.
        float scene = viewDepth(texture(uDepth, gl_FragCoord.xy / uViewport).r);
        c.a *= clamp((scene - vDepth) / 0.6, 0.0, 1.0);
    }
    if (c.a <= 0.003) discard;
    if (uFog == 1) {
        float f = clamp((vDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        if (uAdditive == 1) c.a *= 1.0 - f; else c.rgb = mix(c.rgb, uFogColor, f);
    }
    oColor = c;
}
)";

// The vertices lie flat at z = 0 and uMvp alone places them, so the same shader serves
// screen-space and world-space lists.
const char* const kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 0.0, 1.0);
}
)";

// Colour always multiplies a texel, so an untextured fill needs a white texture bound.
const char* const kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    oColor = texture(uTex, vUv) * vColor;
    if (oColor.a <= 0.002) discard;
}
)";

// The colour shift grows with the cube of the distance from the centre: with uChromatic at 1, red
// moves 0.03 at the middle of a side edge but 0.00375 halfway there, green moves half as far and
// blue stays. For the vignette, strength 0.4 around a central point gives d = 0.6 at that edge, so
// v is 0.64 when uSmoothness is 0.2. The 0.01 floor avoids pow(0, 0), which is undefined.
const char* const kPostFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uVignette;
uniform float uSmoothness;
uniform vec3 uVignetteColor;
uniform vec2 uVignetteCenter;
uniform float uChromatic;
out vec4 oColor;
void main() {
    vec3 c;
    if (uChromatic > 0.0) {
        vec2 coords = vUv * 2.0 - 1.0;
        vec2 shift = coords * dot(coords, coords) * uChromatic * 0.03;
        c.r = texture(uScene, vUv - shift).r;
        c.g = texture(uScene, vUv - shift * 0.5).g;
        c.b = texture(uScene, vUv).b;
    } else {
        c = texture(uScene, vUv).rgb;
    }
    if (uVignette > 0.0) {
        vec2 d = abs(vUv - uVignetteCenter) * uVignette * 3.0;
        float v = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), max(uSmoothness * 5.0, 0.01));
        c *= mix(uVignetteColor, vec3(1.0), v);
    }
    oColor = vec4(c, 1.0);
}
)";

}  // namespace engine::gl_shaders
