#pragma once
// World-space canvases for the labels and gauges laid on the planet's ground,
// and the palette they share.
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace om::levels::ground {

inline const engine::Color kGold{1.f, 0.80f, 0.22f, 1.f};
inline const engine::Color kInk{0.06f, 0.07f, 0.16f, 0.92f};  // text outlines
inline const engine::Color kGaugeBack{0.08f, 0.10f, 0.22f, 0.55f};

// "South" along the surface at `up`: away from the top where the player lands,
// the way the follow camera mostly looks, so flat labels read upright.
engine::Vec3 SouthAt(const engine::Vec3& up);

// A canvas of `size` canvas units lying flat `height` above `spot`, its text
// upright seen from the top of the planet, turning a quarter at a time to stay
// readable from wherever the camera looks (GroundLabelFacing).
engine::Canvas* FlatCanvas(const char* name, engine::Transform* spot, float height, engine::Vec2 size,
                           float scale);

// Keeps a flat ground label readable: the follow camera turns with the player,
// so a label fixed to "south" read sideways or upside down from other sides.
// It turns about the ground's normal in quarter turns, only once the camera has
// swung well past the middle between two (no flicker), and eases into them.
class GroundLabelFacing : public engine::Behaviour {
public:
    engine::Vec3 normal{0.f, 1.f, 0.f};
    void Start() override;
    void LateUpdate() override;
    int quarter() const { return quarter_; }

private:
    engine::Quat Facing(int quarter) const;
    engine::Vec3 south_{0.f, 0.f, -1.f};
    int quarter_ = 0;
};

}  // namespace om::levels::ground
