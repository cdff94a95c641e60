/*
 * Copies a glow strength and colour to a cached set of mesh renderers. Refresh collects the set on
 * enable, and Apply runs each late update but writes only when a value differs from the last one
 * applied.
 */
#include "platform/fx/HighlightEffect.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace engine {

void HighlightEffect::Refresh() {
    std::vector<MeshRenderer*> found;
    gameObject()->GetComponentsInChildren<MeshRenderer>(found, true);
    renderers_.assign(found.begin(), found.end());
    // Forces the next Apply to write even if the glow is unchanged, since new renderers have not
    // received it.
    applied_ = false;
}

void HighlightEffect::Apply() {
    const float g = std::max(innerGlow, 0.f);
    // Most effects sit at rest most of the time: touch the renderers only on a change.
    if (applied_ && g == appliedGlow_ && glowColor == appliedColor_) return;
    applied_ = true;
    appliedGlow_ = g;
    appliedColor_ = glowColor;
    for (auto& r : renderers_)
        if (MeshRenderer* m = r.Get()) {
            m->highlightGlow = g;
            m->highlightColor = glowColor;
        }
}

void HighlightEffect::OnEnable() {
    Refresh();
    Apply();
}

void HighlightEffect::OnDisable() {
    // The renderers are reset behind Apply's back, so its remembered values no longer hold.
    applied_ = false;
    for (auto& r : renderers_)
        if (MeshRenderer* m = r.Get()) m->highlightGlow = 0.f;
}

void HighlightEffect::LateUpdate() {
    Apply();
}

}  // namespace engine
