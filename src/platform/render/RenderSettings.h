#pragma once
// Global look and quality of the renderer. The environment colours are the
// scene's lighting mood; scenes set them when they are built. Quality values
// come from the build settings at start-up (shadow quality, frame cap).
#include "platform/math/Math.h"

namespace engine {

class RenderSettings {
public:
    // Hemisphere ambient: surfaces facing up get sky, facing down get ground.
    static inline Color ambientSky{0.56f, 0.66f, 0.82f, 1.f};
    static inline Color ambientGround{0.34f, 0.30f, 0.29f, 1.f};
    // The "up" of the hemisphere ambient (unit length). A scene on a tiny planet turns it to the
    // local up where the player stands, so every side of the planet reads as lit from the sky.
    static inline Vec3 ambientUp{0.f, 1.f, 0.f};
    static inline float ambientIntensity = 1.f;
    // Background gradient of cameras that clear to the sky.
    static inline Color skyTop{0.28f, 0.58f, 0.97f, 1.f};
    static inline Color skyHorizon{0.68f, 0.86f, 1.f, 1.f};
    static inline Color skyBottom{0.52f, 0.76f, 0.98f, 1.f};
    // Linear distance fog towards fogColor.
    static inline bool fog = true;
    static inline Color fogColor{0.78f, 0.88f, 0.98f, 1.f};
    static inline float fogStart = 40.f;
    static inline float fogEnd = 160.f;
    // Shadows reach this far from the camera.
    static inline float shadowDistance = 45.f;
    // Multisampling of the scene in windowed runs (0 or 1 = off).
    static inline int msaaSamples = 4;
    static inline bool vSync = true;
    // Side of the square shadow map in texels.
    static inline int shadowMapSize = 2048;

    // 0 no shadows, 1 hard shadows, 2 soft shadows. Out-of-range values are
    // clamped with a warning.
    static int shadowQuality() { return shadowQuality_; }
    static void SetShadowQuality(int quality);
    // Frames per second the desktop loop aims for; 0 or less means no cap.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps);

    // Back to the defaults above (tests and scene resets).
    static void Reset();

private:
    static inline int shadowQuality_ = 2;
    static inline int targetFrameRate_ = 60;
};

}  // namespace engine
