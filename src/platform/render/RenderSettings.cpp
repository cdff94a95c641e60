/*
 * Checks shadow quality and frame cap before storing them in the program-wide static settings, and
 * restores every setting to its default.
 */
#include "platform/render/RenderSettings.h"

#include "platform/log/Log.h"

namespace engine {

void RenderSettings::SetShadowQuality(int quality) {
    if (quality < 0 || quality > 2) {
        // The nearer end wins: -3 becomes 0, 7 becomes 2.
        int clamped = quality < 0 ? 0 : 2;
        Log::Warn("render: shadow quality {} is not 0, 1 or 2; using {}", quality, clamped);
        quality = clamped;
    }
    shadowQuality_ = quality;
}

void RenderSettings::SetTargetFrameRate(int fps) {
    // 1000 is kept, 1001 becomes 0; negatives pass unchanged and also mean no cap.
    if (fps > 1000) {
        Log::Warn("render: target frame rate {} is implausible; running uncapped", fps);
        fps = 0;
    }
    targetFrameRate_ = fps;
}

// Repeats the header's initialisers; change both together, or a reset differs from a fresh start.
void RenderSettings::Reset() {
    ambientSky = {0.56f, 0.66f, 0.82f, 1.f};
    ambientGround = {0.34f, 0.30f, 0.29f, 1.f};
    ambientUp = {0.f, 1.f, 0.f};
    ambientIntensity = 1.f;
    skyTop = {0.28f, 0.58f, 0.97f, 1.f};
    skyHorizon = {0.68f, 0.86f, 1.f, 1.f};
    skyBottom = {0.52f, 0.76f, 0.98f, 1.f};
    fog = true;
    fogColor = {0.78f, 0.88f, 0.98f, 1.f};
    fogStart = 40.f;
    fogEnd = 160.f;
    shadowDistance = 45.f;
    msaaSamples = 4;
    vSync = true;
    shadowMapSize = 2048;
    shadowQuality_ = 2;
    targetFrameRate_ = 60;
}

}  // namespace engine
