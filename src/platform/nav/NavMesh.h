#pragma once
// Queries over every baked, enabled navigation surface of the current runtime.
//
// Areas: each walkable polygon belongs to one area index 0..15. A mask is a bit
// set over area indices, so area 0 is the ordinary walkable ground and the mask
// 1 (kWalkableMask) selects exactly it; kAllAreas selects every area.
#include "platform/math/Math.h"

namespace engine {

// Result of a nearest-point query.
struct NavMeshHit {
    Vec3 position{0.f};  // the point on the mesh, in world space
    float distance = 0.f;
    int mask = 0;  // area bit of the polygon found (1 << area)
    bool hit = false;
};

class NavMesh {
public:
    static constexpr int kWalkableArea = 0;
    static constexpr int kWalkableMask = 1 << kWalkableArea;
    static constexpr int kAllAreas = -1;
    static constexpr int kMaxAreas = 16;

    // Nearest mesh point within maxDistance of point (true 3D distance) on a
    // polygon whose area is in areaMask. Fills hit and returns true when found;
    // otherwise hit.hit is false. Bakes surfaces that still need it first.
    static bool SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavMeshHit& hit);
};

}  // namespace engine
