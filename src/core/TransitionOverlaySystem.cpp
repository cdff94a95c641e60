/*
 * Turns the registered fade overlays into one draw list per frame. OnRender rebuilds list_ from
 * canvases_, one screen-sized quad for each overlay that shows, and hands the renderer a pointer
 * to it. That pointer refers to the member list, so the system has to outlive the frame's
 * rendering.
 */
#include "core/TransitionOverlaySystem.h"

#include <algorithm>

#include "core/TransitionCanvas.h"
#include "core/TransitionSettings.h"
#include "platform/render/Screen.h"
#include "platform/scene/Runtime.h"

namespace vantro::SceneTransitionKit {

void TransitionOverlaySystem::Add(TransitionCanvas* canvas) {
    canvases_.emplace_back(canvas);
}

void TransitionOverlaySystem::Remove(TransitionCanvas* canvas) {
    // Entries whose canvas is already gone are dropped in the same pass.
    std::erase_if(canvases_, [&](const engine::Ref<TransitionCanvas>& r) { return !r || r.Get() == canvas; });
}

void TransitionOverlaySystem::OnRender() {
    list_.Clear();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    for (const auto& ref : canvases_) {
        const TransitionCanvas* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || c->canvasGroup.alpha <= 0.f) continue;
        engine::Color color = TransitionSettings::GetInstance()->overlayColor;
        color.a *= std::clamp(c->canvasGroup.alpha, 0.f, 1.f);
        const std::uint32_t packed = engine::PackColor(color);
        // Indices count from the first vertex of this quad: a second overlay has base 4 and offset
        // 6, and its indices are 4, 5, 6, 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(list_.vertices.size());
        list_.vertices.push_back({{0.f, 0.f}, {0.f, 0.f}, packed});
        list_.vertices.push_back({{w, 0.f}, {1.f, 0.f}, packed});
        list_.vertices.push_back({{w, h}, {1.f, 1.f}, packed});
        list_.vertices.push_back({{0.f, h}, {0.f, 1.f}, packed});
        const auto offset = static_cast<std::uint32_t>(list_.indices.size());
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
        list_.commands.push_back({nullptr, offset, 6, {0.f, 0.f, 0.f, 0.f}});
    }
    // With nothing to draw, no list is submitted.
    if (list_.commands.empty()) return;
    engine::Runtime::Current()->GetOrAddSystem<engine::UiFrame>().screen.push_back(&list_);
}

}  // namespace vantro::SceneTransitionKit
