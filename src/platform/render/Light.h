#pragma once
// A light. The brightest enabled directional light is the sun: it shines
// along its transform's forward axis and is the one that casts shadows.
// Up to four point lights nearest the camera light the scene as well.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.f, 0.97f, 0.92f, 1.f};
    float intensity = 1.f;
    float range = 10.f;  // point lights
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.85f;  // 0 = no darkening, 1 = only ambient in shadow

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
