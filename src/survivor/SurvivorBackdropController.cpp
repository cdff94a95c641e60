/*
 * Finds the pair of bands around the main camera's height each LateUpdate, blends their colours
 * and writes the result to the global RenderSettings sky; the horizon is the mean of top and
 * bottom.
 */
#include "survivor/SurvivorBackdropController.h"

#include "platform/camera/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"

void SurvivorBackdropController::ColoursAt(float height, engine::Color& top, engine::Color& bottom) const {
    // With no bands, top and bottom keep the values the caller put in.
    if (bands.empty()) return;
    if (height <= bands.front().height) {
        top = bands.front().top;
        bottom = bands.front().bottom;
        return;
    }
    for (size_t i = 0; i + 1 < bands.size(); ++i) {
        const Band& a = bands[i];
        const Band& b = bands[i + 1];
        // The first band at or above the height closes the pair. With bands at 0, 100 and 300,
        // height 150 skips the first pair and gets t = 50 / 200 = 0.25.
        if (height > b.height) continue;
        const float span = b.height - a.height;
        const float t = span > 0.f ? (height - a.height) / span : 1.f;
        top = a.top + (b.top - a.top) * t;
        bottom = a.bottom + (b.bottom - a.bottom) * t;
        return;
    }
    top = bands.back().top;
    bottom = bands.back().bottom;
}

void SurvivorBackdropController::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || bands.empty()) return;
    engine::Color top = engine::RenderSettings::skyTop, bottom = engine::RenderSettings::skyBottom;
    ColoursAt(cam->transform()->position().y, top, bottom);
    engine::RenderSettings::skyTop = top;
    engine::RenderSettings::skyBottom = bottom;
    engine::RenderSettings::skyHorizon = (top + bottom) * 0.5f;
}
