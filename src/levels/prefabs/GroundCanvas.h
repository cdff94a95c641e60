#pragma once
// World-space canvases for the labels and gauges laid on the planet's ground.
#include "platform/math/Math.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace om::levels {

// "South" along the surface at `up`: away from the top where the player lands,
// the way the follow camera mostly looks, so flat labels read upright.
engine::Vec3 SouthAt(const engine::Vec3& up);

// A canvas of `size` canvas units lying flat `height` above `spot`, its text
// upright seen from the top of the planet.
engine::Canvas* FlatCanvas(const char* name, engine::Transform* spot, float height, engine::Vec2 size,
                           float scale);

}  // namespace om::levels
