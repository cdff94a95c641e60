#pragma once
// The look of a base planet: terrain, rocks, crystals and plants, placed so
// they keep clear of the spots where the level's areas stand.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Transform.h"

namespace om::levels {

// A place on the planet kept free of decoration, as a direction from the centre.
struct PlanetSpot {
    std::string name;
    engine::Vec3 direction;
    float clearance = 2.5f;  // world units kept free around it
};

struct PlanetLook {
    float radius = 13.f;
    std::uint32_t seed = 7;
    engine::Color grassLow{0.38f, 0.70f, 0.34f, 1.f};
    engine::Color grassHigh{0.58f, 0.84f, 0.40f, 1.f};
    engine::Color sand{0.93f, 0.82f, 0.55f, 1.f};
    engine::Color rock{0.56f, 0.55f, 0.66f, 1.f};
    engine::Color crystal{0.35f, 0.90f, 0.98f, 1.f};
    engine::Color crystalAlt{0.96f, 0.48f, 0.86f, 1.f};
    engine::Color leaves{0.30f, 0.66f, 0.38f, 1.f};
    engine::Color flowers{1.0f, 0.80f, 0.30f, 1.f};
    // Terrain roughness (relative to the radius) and the frequency of its hills.
    float terrainNoise = 0.012f;
    float terrainFrequency = 2.2f;
    // Trees as tall stacked cones (pines) instead of round crowns.
    bool spireTrees = false;
    int rocks = 16;
    int crystalClusters = 9;
    int trees = 11;
    int bushes = 14;
    int tufts = 40;
};

class PlanetArt {
public:
    // Direction of a spot from polar angle (from the top, degrees) and azimuth (degrees).
    static engine::Vec3 Direction(float polarDegrees, float azimuthDegrees);
    // Rotation that stands an object upright on the surface at `direction`, facing `azimuth` around it.
    static engine::Quat Upright(const engine::Vec3& direction, float turnDegrees = 0.f);

    // Builds the visible planet under `parent` (centred on it). Decoration is
    // merged into a few meshes so a phone-class renderer draws it cheaply.
    static void Build(engine::Transform* parent, const PlanetLook& look,
                      const std::vector<PlanetSpot>& keepClear);
};

}  // namespace om::levels
