#pragma once
// A thin closed outline through points given in its element's local space,
// drawn with a constant stroke whatever its size (a sprite ring scaled up to a
// weapon's range would grow a band hundreds of units thick). The debug
// overlay feeds it the attack range projected through the camera.
#include <vector>

#include "platform/ui/Graphic.h"

class RangeRing : public engine::Graphic {
public:
    static constexpr int kSegments = 72;
    float thickness = 5.f;  // canvas units
    // The outline's corners, closed back to the first; local units of this element.
    std::vector<engine::Vec2> points;

    RangeRing() { raycastTarget = false; }
    void Populate(engine::UiDrawBuilder& builder, const engine::UiRect& rect,
                  const engine::Color& tinted) override;
};
