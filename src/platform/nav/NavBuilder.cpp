/*
 * Turns flat triangles and obstacle outlines into a Detour navigation mesh. The input is checked
 * and sized, rasterized into cells, cut by obstacles, shrunk by the agent radius, and then traced
 * into regions, contours and polygons that Detour packs into one tile. Each stage reads the result
 * of the one before, so their order is fixed. A failing stage returns at once with a null mesh and
 * a reason, to which Recast's first error is added when there is one.
 */
#include "platform/nav/NavBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Keeps the first error Recast reports, so a failed bake can say why.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    // Recast passes the length along with the text. Later errors are dropped because they tend to
    // follow from the first.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

// This and the three holders below own one Recast object each, so every early return in Build
// frees what was allocated so far. The pointer can be null and is tested before use.
struct Heightfield {
    rcHeightfield* p = rcAllocHeightfield();
    ~Heightfield() { rcFreeHeightField(p); }
};
struct Compact {
    rcCompactHeightfield* p = rcAllocCompactHeightfield();
    ~Compact() { rcFreeCompactHeightfield(p); }
};
struct Contours {
    rcContourSet* p = rcAllocContourSet();
    ~Contours() { rcFreeContourSet(p); }
};
struct PolyMesh {
    rcPolyMesh* p = rcAllocPolyMesh();
    ~PolyMesh() { rcFreePolyMesh(p); }
};

NavBuildResult Fail(std::string why) {
    NavBuildResult r;
    r.error = std::move(why);
    return r;
}

std::string WithRecast(const char* step, const BuildContext& ctx) {
    std::string s = step;
    if (!ctx.firstError.empty()) s += " (" + ctx.firstError + ")";
    return s;
}

}  // namespace

// Clearing the vectors keeps their storage, so an input object can be refilled without allocating
// again.
void NavBuildInput::Clear() {
    verts.clear();
    tris.clear();
    areas.clear();
    obstacleVerts.clear();
    obstacleCounts.clear();
    obstacleCircles.clear();
}

// Defined here because the header only forward-declares dtNavMesh, and the mesh must be released
// by Detour's own function.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

NavBuildResult NavBuilder::Build(const NavBuildInput& in, const NavBuildSettings& s) {
    const int nverts = static_cast<int>(in.verts.size() / 3);
    const int ntris = static_cast<int>(in.tris.size() / 3);
    if (ntris == 0 || nverts < 3) return Fail("nothing walkable");
    if (static_cast<int>(in.areas.size()) != ntris) return Fail("one area per triangle expected");
    // The negated comparisons also reject NaN, which a plain "<= 0" test would let through.
    if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f) || !(s.agentRadius >= 0.f) || !(s.agentHeight > 0.f))
        return Fail("cell size, cell height and agent height must be positive");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = 45.f;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so
    // rounding never loosens a limit. The defaults give a height of 2 / 0.2 = 10 cells, a climb of
    // 0.4 / 0.2 = 2 and a radius of 0.5 / 0.25 = 2; the small subtraction stops a quotient just
    // above a whole number from costing an extra cell.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = s.minRegionCells;
    cfg.mergeRegionArea = s.mergeRegionCells;
    cfg.maxVertsPerPoly = 6;

    rcCalcBounds(in.verts.data(), nverts, cfg.bmin, cfg.bmax);
    // One cell of margin around the ground and a slab of height around y = 0.
    cfg.bmin[0] -= cfg.cs;
    cfg.bmin[2] -= cfg.cs;
    cfg.bmax[0] += cfg.cs;
    cfg.bmax[2] += cfg.cs;
    cfg.bmin[1] = std::min(cfg.bmin[1], 0.f) - 1.f;
    cfg.bmax[1] = std::max(cfg.bmax[1], 0.f) + 1.f;
    // This has to come before the size test, because a NaN extent would make those comparisons
    // false and pass as small enough.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(cfg.bmin[i]) || !std::isfinite(cfg.bmax[i])) return Fail("non-finite geometry");
    // Worked out in double before the integer grid size exists, so a huge extent can't overflow on
    // the way to being refused. The limit of 16777216 cells equals a 4096 x 4096 grid, or 1024 x
    // 1024 units at the default cell size, margin included.
    const double gw = (static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs;
    const double gh = (static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs;
    if (gw * gh > static_cast<double>(kMaxCells) || gw > 65000.0 || gh > 65000.0) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%.0f x %.0f cells at cell size %g is too large; raise the cell size",
                      gw, gh, static_cast<double>(cfg.cs));
        return Fail(buf);
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildContext ctx;
    Heightfield solid;
    if (!solid.p ||
        !rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(WithRecast("could not allocate the height field", ctx));
    // Area index + 1, because Recast reserves 0 for "not walkable".
    std::vector<unsigned char> ids(in.areas.size());
    // Area 0 is stored as 1, area 15 as 16. The loop after the polygon mesh is built undoes this
    // shift.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<unsigned char>(in.areas[i] + 1);
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nverts, in.tris.data(), ids.data(), ntris, *solid.p,
                              cfg.walkableClimb))
        return Fail(WithRecast("rasterization failed", ctx));

    Compact chf;
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p))
        return Fail(WithRecast("compact height field failed", ctx));

    // Carve obstacles before eroding, so the clearance also keeps agents off them.
    const float hmin = cfg.bmin[1];
    const float hmax = cfg.bmax[1];
    size_t at = 0;
    // The position counts vertices, not floats, and moves on even past an outline that is skipped,
    // so the following outlines still start at their own first vertex. The size test keeps a wrong
    // count from reading beyond the array.
    for (int count : in.obstacleCounts) {
        if (count >= 3 && (at + static_cast<size_t>(count)) * 3 <= in.obstacleVerts.size())
            rcMarkConvexPolyArea(&ctx, &in.obstacleVerts[at * 3], count, hmin, hmax, RC_NULL_AREA, *chf.p);
        at += static_cast<size_t>(count);
    }
    for (size_t i = 0; i + 2 < in.obstacleCircles.size(); i += 3) {
        // The input has only x, z and radius. Starting the cylinder at the bottom of the slab and
        // giving it the slab's full height cuts the circle out at every level.
        const float pos[3] = {in.obstacleCircles[i], hmin, in.obstacleCircles[i + 1]};
        rcMarkCylinderArea(&ctx, pos, in.obstacleCircles[i + 2], hmax - hmin, RC_NULL_AREA, *chf.p);
    }

    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p))
        return Fail(WithRecast("erosion failed", ctx));
    // The region builder grows its regions from this distance field, so it must run first, and
    // after erosion so that it measures the shrunken ground.
    if (!rcBuildDistanceField(&ctx, *chf.p)) return Fail(WithRecast("distance field failed", ctx));
    if (!rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(WithRecast("regions failed", ctx));

    Contours cset;
    if (!cset.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p))
        return Fail(WithRecast("contours failed", ctx));
    PolyMesh pmesh;
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p))
        return Fail(WithRecast("polygon mesh failed", ctx));
    // Ground narrower than twice the clearance, for example, erodes away entirely without any
    // stage reporting an error.
    if (pmesh.p->npolys == 0) return Fail("no polygon is left after the clearance from edges and obstacles");

    for (int i = 0; i < pmesh.p->npolys; ++i) {
        const unsigned char id = pmesh.p->areas[i];
        // Id 5 becomes area 4 again and gets flag 16. Ids outside 1 to 16 fall back to area 0,
        // which also keeps the shifted bit inside the 16-bit flags.
        const int area = id == RC_NULL_AREA || id > 16 ? 0 : id - 1;
        pmesh.p->areas[i] = static_cast<unsigned char>(area);
        pmesh.p->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    // The ground is flat: Detour derives the height detail from the polygons.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    std::memcpy(params.bmin, pmesh.p->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, pmesh.p->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Fail("Detour refused the polygon mesh");
    NavMeshPtr mesh(dtAllocNavMesh());
    // With this flag the mesh owns the data once init succeeds and frees it along with itself.
    // Only when loading fails is the buffer still ours to free.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("Detour could not load the mesh");
    }

    NavBuildResult r;
    r.polygonCount = pmesh.p->npolys;
    float minY = 1e30f, maxY = -1e30f;
    for (int i = 0; i < pmesh.p->nverts; ++i) {
        // Mesh vertices are whole cells counted from the lower bound: with a bound of -1 and a
        // cell height of 0.2, a stored 5 means y = 0.
        const float y = pmesh.p->bmin[1] + pmesh.p->verts[i * 3 + 1] * pmesh.p->ch;
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    r.minY = minY;
    r.maxY = maxY;
    r.mesh = std::move(mesh);
    return r;
}

}  // namespace engine
