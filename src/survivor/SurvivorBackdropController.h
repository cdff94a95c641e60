#pragma once
// The sky of a survivor level darkens with height: the backdrop's colours
// blend between the level's sky bands by the main camera's height, so the
// climb from the planet's air into deep space reads at a glance.
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

class SurvivorBackdropController : public engine::Behaviour {
public:
    struct Band {
        float height = 0.f;
        engine::Color top{0.f, 0.f, 0.f, 1.f};
        engine::Color bottom{0.f, 0.f, 0.f, 1.f};
    };
    // Ascending heights.
    std::vector<Band> bands;

    void LateUpdate() override;
    // The sky colours at a height (top, bottom).
    void ColoursAt(float height, engine::Color& top, engine::Color& bottom) const;
};
