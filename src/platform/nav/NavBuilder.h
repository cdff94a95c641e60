#pragma once
// The bake pipeline. Its input is already in the library's ground frame: y is
// up and every walkable triangle lies in the plane y = 0. Surfaces map their own
// plane into this frame before they call Build (see NavSurface).
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace engine {

struct NavBuildInput {
    // Walkable triangles: x, y, z per vertex; three indices and one area index
    // (0..15) per triangle. Where shapes overlap, the higher area index wins.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Convex obstacle outlines (x, y, z per vertex, obstacleCounts[i] vertices
    // each, in order) and round obstacles (x, z, radius per circle). Obstacles
    // are cut out of the walkable ground before the clearance is applied.
    std::vector<float> obstacleVerts;
    std::vector<int> obstacleCounts;
    std::vector<float> obstacleCircles;

    void Clear();
};

struct NavBuildSettings {
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;  // clearance kept from edges and obstacles
    float agentHeight = 2.f;
    float agentClimb = 0.4f;
    float maxEdgeLength = 12.f;
    float maxSimplificationError = 1.3f;
    int minRegionCells = 64;  // smaller islands are dropped
    int mergeRegionCells = 400;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
    NavMeshPtr mesh;  // null on failure
    int polygonCount = 0;
    float minY = 0.f;  // height range of the polygons in the ground frame
    float maxY = 0.f;
    std::string error;  // why the bake failed; empty on success
};

class NavBuilder {
public:
    // Larger grids are refused rather than exhausting memory.
    static constexpr long long kMaxCells = 16ll << 20;

    // Single-tile mesh; each polygon has flags 1 << area, so the query filter's
    // include flags are exactly an area mask.
    static NavBuildResult Build(const NavBuildInput& input, const NavBuildSettings& settings);
};

}  // namespace engine
