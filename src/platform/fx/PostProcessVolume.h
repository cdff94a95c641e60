#pragma once
// Screen effects for cameras that carry an enabled PostProcessLayer. Every
// enabled volume counts as global: they apply in ascending priority, each
// moving the active settings towards its own by its weight (0..1).
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

struct VignetteSettings {
    bool active = true;
    float intensity = 0.f;  // 0..1
    float smoothness = 0.4f;
    Color color{0.f, 0.f, 0.f, 1.f};
    Vec2 center{0.5f, 0.5f};
};

struct ChromaticAberrationSettings {
    bool active = true;
    float intensity = 0.f;  // 0..1
};

class PostProcessVolume : public Component {
public:
    bool isGlobal = true;
    float weight = 1.f;
    float priority = 0.f;
    VignetteSettings vignette;
    ChromaticAberrationSettings chromaticAberration;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
