#pragma once
// Surface look of a renderer. Materials are shared (shared_ptr) and are
// engine Objects, so tweens can hold them weakly.
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };

class Material final : public Object {
public:
    Material() = default;
    explicit Material(const Color& c) : color(c) {}
    static std::shared_ptr<Material> Create(const Color& c = Color(1.f)) {
        return std::make_shared<Material>(c);
    }

    std::string name;
    // Multiplies the vertex colour; alpha is used by Alpha and Additive blending.
    Color color{1.f};
    // Added after lighting (self-lit parts: flames, screens, crystals).
    Color emission{0.f, 0.f, 0.f, 1.f};
    // Hit flash: 0 is none; the surface moves towards glowColor as glow / (glow + 1),
    // so 3 is a strong flash that still shows the shape.
    float glow = 0.f;
    Color glowColor{1.f};
    // Specular highlight strength (0 matte .. 1 glossy).
    float smoothness = 0.25f;
    // Rim light strength, the soft edge that makes shapes read on a small screen.
    float rim = 0.35f;
    bool unlit = false;
    bool doubleSided = false;
    BlendMode blend = BlendMode::Opaque;

    // A copy with every property (a fresh Object: tweens on this one do not follow).
    std::shared_ptr<Material> Clone() const;
};

}  // namespace engine
