#include "platform/fx/HighlightEffect.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace engine {

void HighlightEffect::Refresh() {
    std::vector<MeshRenderer*> found;
    gameObject()->GetComponentsInChildren<MeshRenderer>(found, true);
    renderers_.assign(found.begin(), found.end());
}

void HighlightEffect::Apply() {
    const float g = std::max(innerGlow, 0.f);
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
    for (auto& r : renderers_)
        if (MeshRenderer* m = r.Get()) m->highlightGlow = 0.f;
}

void HighlightEffect::LateUpdate() {
    Apply();
}

}  // namespace engine
