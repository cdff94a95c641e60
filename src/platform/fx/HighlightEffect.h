#pragma once
// Hit flash for a model: innerGlow (0 = none; 3 is a strong flash) lights
// every mesh renderer on this object and below it towards glowColor. Tween
// innerGlow to flash; renderers added below later are picked up by Refresh().
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {

class MeshRenderer;

class HighlightEffect : public Component {
public:
    float innerGlow = 0.f;
    Color glowColor{1.f, 1.f, 1.f, 1.f};

    void Refresh();
    // Writes the glow to the renderers now (done every late update anyway).
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Ref<MeshRenderer>> renderers_;
    bool applied_ = false;
    float appliedGlow_ = 0.f;
    Color appliedColor_{1.f};
};

}  // namespace engine
