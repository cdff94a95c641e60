// Navigation costs on a survivor-sized level: 40 x 400 units in the x-y plane
// with 20 obstacles and aliens patrolling spawner areas of 10.
//
// Peers, in this binary on the same input:
//  - bake: the same Recast pipeline (same settings, same steps) called directly;
//  - crowd: DetourCrowd in its default configuration (the library's default
//    avoidance sampling, every steering option on) updated once per 60 Hz frame.
// Ours runs the crowd once per 50 Hz fixed step with Low avoidance and writes
// interpolated transforms every frame; a frame below is 1/60 s of game time.
#include <benchmark/benchmark.h>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

constexpr float kFrameDt = 1.f / 60.f;
// Areas() keeps its spawn areas inside these bounds for up to 300 agents. The thirtieth area is
// centred at y = 8 + 13 * 29 = 385 and ends at 390, while a thirty-first would reach 403, past the
// ground's edge at 400.
constexpr float kWidth = 40.f;
constexpr float kLength = 400.f;
// Both worlds map agent i to area i / kPerArea, so agent counts must be multiples of ten. With 305
// agents, Areas() makes 30 entries and agents 300 to 304 would index past the end.
constexpr int kPerArea = 10;
constexpr float kAreaW = 12.f;
constexpr float kAreaH = 10.f;
constexpr float kMinStep = 3.f;  // a new patrol point is at least this far from the last

// ---------------------------------------------------------------- allocations inside the libraries

std::atomic<std::uint64_t> g_libAllocs{0};
// Relaxed ordering is enough because the counter is just a total that main reads before and after
// a stretch of frames; no other data is published through it.
void* DtAlloc(size_t size, dtAllocHint) {
    g_libAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
// Recast's hint is a different type from Detour's, hence a second function. Both use malloc, so
// LibFree can serve as the release function for either library.
void* RcAlloc(size_t size, rcAllocHint) {
    g_libAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void LibFree(void* p) {
    std::free(p);
}

// ---------------------------------------------------------------- the level

struct Level {
    // Box takes a centre and a full size, so the ground spans x from -20 to 20 and y from 0 to
    // 400.
    NavShape ground = NavShape::Box({0.f, kLength * 0.5f}, {kWidth, kLength});
    std::vector<NavShape> obstacles;
    // The fixed seed gives one build the same obstacles on each run, which keeps timings and
    // movement figures comparable between runs.
    Level() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-15.f, 15.f), size(1.5f, 4.f), angle(0.f, 90.f);
        for (int i = 0; i < 20; ++i) {
            // Obstacles sit 19 units apart along the level, from y = 15 for i = 0 to y = 376 for i
            // = 19, with a random x. Every fourth one is a circle, which makes 5 circles and 15
            // rotated boxes.
            const Vec2 c{x(rng), 10.f + 19.f * static_cast<float>(i) + 5.f};
            if (i % 4 == 3)
                obstacles.push_back(NavShape::Circle(c, size(rng) * 0.5f));
            else
                obstacles.push_back(NavShape::Box(c, {size(rng), size(rng)}, angle(rng)));
        }
    }
};
// The level is built on the first call and shared afterwards, so both bakes and all worlds read
// identical shapes.
const Level& TheLevel() {
    static const Level level;
    return level;
}

struct Area {
    Vec2 min, max;
};
// Spawner areas along the level, alternating sides, the same density at any count.
std::vector<Area> Areas(int agents) {
    std::vector<Area> out;
    const int n = agents / kPerArea;
    for (int k = 0; k < n; ++k) {
        const float cx = k % 2 == 0 ? -9.f : 9.f;
        const float cy = 8.f + 13.f * static_cast<float>(k);
        out.push_back({{cx - kAreaW * 0.5f, cy - kAreaH * 0.5f}, {cx + kAreaW * 0.5f, cy + kAreaH * 0.5f}});
    }
    return out;
}

// Braced initialisation evaluates left to right, so x is drawn before y and a given generator
// state yields the same point.
Vec2 RandomIn(const Area& a, std::mt19937& rng) {
    std::uniform_real_distribution<float> ux(a.min.x, a.max.x), uy(a.min.y, a.max.y);
    return {ux(rng), uy(rng)};
}

// ---------------------------------------------------------------- peer: Recast and Detour called directly

struct DirectMesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    DirectMesh() = default;
    DirectMesh(const DirectMesh&) = delete;
    DirectMesh& operator=(const DirectMesh&) = delete;
    ~DirectMesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// The level as a hand-written caller would feed Recast: x-y plane to (x, 0, -y).
struct DirectInput {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<std::vector<float>> polys;  // obstacle outlines
    std::vector<float> circles;             // x, z, r
    DirectInput() {
        const Level& l = TheLevel();
        const float x0 = -kWidth * 0.5f, x1 = kWidth * 0.5f, y0 = 0.f, y1 = kLength;
        // Mapping (x, y) to (x, 0, -y) is a rotation about the x axis, so corners that run
        // counter-clockwise in the level give triangles facing up in Recast's y-up space. Dropping
        // the minus sign would mirror the level and turn them face down.
        verts = {x0, 0.f, -y0, x1, 0.f, -y0, x1, 0.f, -y1, x0, 0.f, -y1};
        tris = {0, 1, 2, 0, 2, 3};
        for (const NavShape& s : l.obstacles) {
            if (s.kind == NavShape::Kind::Circle) {
                // Circles are stored flat as triples of x, z and radius, which BakeDirect reads
                // back in steps of three.
                circles.insert(circles.end(), {s.center.x, -s.center.y, s.radius});
                continue;
            }
            const float a = s.angle * math::kDeg2Rad;
            // ax and ay are the box's half-extents along its own rotated axes. With size (4, 2)
            // and an angle of 90 degrees, ax is about (0, 2) and ay about (-1, 0), so the first
            // corner lies at the centre plus (1, -2).
            const Vec2 ax{std::cos(a) * s.size.x * 0.5f, std::sin(a) * s.size.x * 0.5f};
            const Vec2 ay{-std::sin(a) * s.size.y * 0.5f, std::cos(a) * s.size.y * 0.5f};
            std::vector<float> p;
            // The corners follow the outline around the box. rcMarkConvexPolyArea treats
            // consecutive points as edges, so a crossed order would mark the wrong cells.
            for (Vec2 c : {s.center - ax - ay, s.center + ax - ay, s.center + ax + ay, s.center - ax + ay})
                p.insert(p.end(), {c.x, 0.f, -c.y});
            polys.push_back(std::move(p));
        }
    }
};

// Runs the Recast steps from heightfield to polygon mesh, then turns the result into a single
// Detour tile. The old contents of out are replaced only once the new tile data exists, so a false
// return leaves an earlier mesh usable. Repeated calls on the same out are fine, which is what the
// benchmarks do.
bool BakeDirect(const DirectInput& in, DirectMesh& out) {
    rcConfig cfg{};
    cfg.cs = 0.25f;
    cfg.ch = 0.2f;
    cfg.walkableSlopeAngle = 45.f;
    // Height and climb are counted in cells of ch and radius in cells of cs: 10 * 0.2 = 2 units, 2
    // * 0.2 = 0.4 and 2 * 0.25 = 0.5. These must agree with the world-unit values given to Detour
    // further down.
    cfg.walkableHeight = 10;
    cfg.walkableClimb = 2;
    cfg.walkableRadius = 2;
    cfg.maxEdgeLen = 48;
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells of 0.25 * 0.25, so 64 cells are 4 square units and 400
    // cells are 25. The edge limit of 48 cells is 12 units.
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    const int nv = static_cast<int>(in.verts.size() / 3), nt = static_cast<int>(in.tris.size() / 3);
    rcCalcBounds(in.verts.data(), nv, cfg.bmin, cfg.bmax);
    // One cell of padding on each side in x and z makes the grid 162 by 1602 cells. The y range is
    // set by hand because flat ground has no height of its own, and it must contain the ground at
    // 0.
    cfg.bmin[0] -= cfg.cs;
    cfg.bmin[2] -= cfg.cs;
    cfg.bmax[0] += cfg.cs;
    cfg.bmax[2] += cfg.cs;
    cfg.bmin[1] = -1.f;
    cfg.bmax[1] = 1.f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off Recast's logging and timers, so they add nothing to the measured bake.
    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Each triangle is given walkable area 1 directly, without a slope test, since the ground is
    // flat.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 1);
    rcRasterizeTriangles(&ctx, in.verts.data(), nv, in.tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    // The compact heightfield holds its own data, so the source can go as soon as it is built.
    rcFreeHeightField(hf);
    for (const auto& p : in.polys)
        rcMarkConvexPolyArea(&ctx, p.data(), static_cast<int>(p.size() / 3), -1.f, 1.f, RC_NULL_AREA, *chf);
    for (size_t i = 0; i + 2 < in.circles.size(); i += 3) {
        // The cylinder starts at y = -1 and is 2 high, which covers the same -1 to 1 range as the
        // box obstacles and so includes the ground at 0.
        const float pos[3] = {in.circles[i], -1.f, in.circles[i + 1]};
        rcMarkCylinderArea(&ctx, pos, in.circles[i + 2], 2.f, RC_NULL_AREA, *chf);
    }
    // Erosion comes after the obstacles are marked because it shrinks the walkable area away from
    // null cells as well as from the outer border. Done earlier, it would leave no half-unit
    // clearance around obstacles, and agent centres could be routed along their edges.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // rcBuildRegions partitions by watershed and reads this distance field, so the two calls
    // cannot be swapped.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pm = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
    for (int i = 0; i < pm->npolys; ++i) {
        // A polygon needs a non-zero flag to pass dtQueryFilter's default include mask; left at 0,
        // no query would find it. Area 0 is used throughout, so the filter charges one cost
        // everywhere.
        pm->areas[i] = 0;
        pm->flags[i] = 1;
    }
    dtNavMeshCreateParams params{};
    params.verts = pm->verts;
    params.vertCount = pm->nverts;
    params.polys = pm->polys;
    params.polyAreas = pm->areas;
    params.polyFlags = pm->flags;
    params.polyCount = pm->npolys;
    params.nvp = pm->nvp;
    params.walkableHeight = 2.f;
    params.walkableRadius = 0.5f;
    params.walkableClimb = 0.4f;
    std::memcpy(params.bmin, pm->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, pm->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    const bool made = dtCreateNavMeshData(&params, &data, &size);
    // dtCreateNavMeshData has copied what it needs into data, so the polygon mesh can be freed on
    // success and failure alike.
    rcFreePolyMesh(pm);
    if (!made) return false;
    dtFreeNavMeshQuery(out.query);
    dtFreeNavMesh(out.mesh);
    out.mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the buffer to the mesh, which releases it when the tile or the mesh
    // is destroyed. Freeing it here as well would be a double free.
    out.mesh->init(data, size, DT_TILE_FREE_DATA);
    out.query = dtAllocNavMeshQuery();
    out.query->init(out.mesh, 2048);
    return true;
}

// ---------------------------------------------------------------- ours

struct OursWorld {
    Runtime runtime;
    NavSurface* surface = nullptr;
    NavSystem* nav = nullptr;
    std::vector<NavAgent*> agents;
    std::vector<Area> areas;
    std::vector<Vec2> last;
    std::mt19937 rng{11};
    long arrivals = 0;

    explicit OursWorld(int count, NavAvoidance quality = NavAvoidance::Low,
                       NavPriority priority = NavPriority::Full) {
        GameObject* go = GameObject::Create("level");
        surface = go->AddComponent<NavSurface>();
        surface->walkable = {TheLevel().ground};
        surface->obstacles = TheLevel().obstacles;
        // The surface must be baked before agents are placed, since the placement loop below ends
        // only when SamplePosition finds navigable ground.
        surface->Bake();
        nav = runtime.GetSystem<NavSystem>();
        areas = Areas(count);
        for (int i = 0; i < count; ++i) {
            const Area& a = areas[static_cast<size_t>(i / kPerArea)];
            NavMeshHit hit;
            Vec2 p;
            // Draws again until the point lies within 1 unit of the mesh. The agent starts at the
            // snapped position, while last keeps the raw drawn point that Patrol() measures its
            // minimum step from.
            do p = RandomIn(a, rng);
            while (!NavMesh::SamplePosition({p.x, p.y, 0.f}, 1.f, NavMesh::kWalkableMask, hit));
            GameObject* o = GameObject::Create("alien");
            o->transform()->SetPosition(hit.position);
            NavAgent* agent = o->AddComponent<NavAgent>();
            agent->updateRotation = false;
            agent->avoidance = quality;
            agent->priority = priority;
            agents.push_back(agent);
            last.push_back(p);
        }
        // No agent has a path yet, so this hands out first destinations without counting arrivals.
        Patrol();
    }

    // The alien patrol: a new random point of its area once it has arrived.
    void Patrol() {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavAgent* a = agents[i];
            // An agent is left alone while its path is being computed or 0.5 or more remains. One
            // with no path falls through and gets a target, but just those that had a path add to
            // arrivals.
            if (a->hasPath() && (a->pathPending() || a->remainingDistance() >= 0.5f)) continue;
            if (a->hasPath()) ++arrivals;
            const Area& area = areas[i / kPerArea];
            for (int tries = 0; tries < 20; ++tries) {
                const Vec2 p = RandomIn(area, rng);
                NavMeshHit hit;
                // The step is measured between raw patrol points, not from the agent's position,
                // so a new target always differs from last[i] and Simulate() can detect it. The
                // wide search radius lets a point inside an obstacle snap to its edge instead of
                // being rejected.
                if (glm::length(p - last[i]) < kMinStep ||
                    !NavMesh::SamplePosition({p.x, p.y, 0.f}, kAreaW, NavMesh::kWalkableMask, hit))
                    continue;
                last[i] = p;
                a->SetDestination(hit.position);
                break;
            }
        }
    }
    // Advances by 1/60 s, whereas the crowd moves in 1/50 s steps, so six frames cover the game
    // time of five crowd updates and some frames contain none.
    void Frame() { runtime.Step(kFrameDt); }
    Vec2 Position(size_t i) const {
        const Vec3 p = agents[i]->transform()->position();
        return {p.x, p.y};
    }
    bool Moving(size_t i) const { return agents[i]->hasPath() && !agents[i]->pathPending(); }
    float Speed(size_t i) const { return glm::length(agents[i]->velocity()); }
    Vec2 Velocity(size_t i) const {
        const Vec3 v = agents[i]->velocity();
        return {v.x, v.y};
    }
};

// ---------------------------------------------------------------- peer crowd

struct PeerWorld {
    DirectMesh mesh;
    dtCrowd* crowd = nullptr;
    std::vector<int> ids;
    std::vector<Area> areas;
    std::vector<Vec2> last;
    std::mt19937 rng{11};
    dtQueryFilter filter;
    long arrivals = 0;

    explicit PeerWorld(int count) {
        BakeDirect(DirectInput(), mesh);
        crowd = dtAllocCrowd();
        // The limits are 512 agents and a largest agent radius of 1, above the 300 agents of
        // radius 0.5 used here. The crowd keeps a pointer to the mesh, so the mesh has to be baked
        // first.
        crowd->init(512, 1.f, mesh.mesh);
        areas = Areas(count);
        for (int i = 0; i < count; ++i) {
            const Area& a = areas[static_cast<size_t>(i / kPerArea)];
            float pos[3];
            dtPolyRef ref = 0;
            Vec2 p;
            do {
                p = RandomIn(a, rng);
                const float c[3] = {p.x, 0.f, -p.y}, ext[3] = {1.f, 1.f, 1.f};
                // A reference of 0 means no polygon lies within 1 unit, and the point is drawn
                // again.
                mesh.query->findNearestPoly(c, ext, &filter, &ref, pos);
            } while (!ref);
            dtCrowdAgentParams ap{};
            ap.radius = 0.5f;
            ap.height = 2.f;
            ap.maxAcceleration = 8.f;
            ap.maxSpeed = 3.5f;
            // With a radius of 0.5 the agent considers neighbours within 6 units and shortens its
            // path over up to 15 units.
            ap.collisionQueryRange = ap.radius * 12.f;
            ap.pathOptimizationRange = ap.radius * 30.f;
            ap.separationWeight = 2.f;
            ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            ap.obstacleAvoidanceType = 0;  // the crowd's default sampling
            ids.push_back(crowd->addAgent(pos, &ap));
            last.push_back(p);
        }
        Patrol();
    }
    // The destructor body runs before members are destroyed, so the crowd is released while the
    // mesh it points to still exists.
    ~PeerWorld() { dtFreeCrowd(crowd); }
    PeerWorld(const PeerWorld&) = delete;
    PeerWorld& operator=(const PeerWorld&) = delete;

    void Patrol() {
        for (size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(ids[i]);
            const bool has = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
            // This range test relies on Detour's enum order, where requesting, waiting for queue
            // and waiting for path are consecutive. Agents whose target is none or failed are
            // neither pending nor valid, so they get a new target without counting as an arrival.
            const bool pending = ag->targetState >= DT_CROWDAGENT_TARGET_REQUESTING &&
                                 ag->targetState <= DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
            // Arrival here is judged by straight-line distance in the ground plane, while
            // OursWorld asks the agent for its remaining distance.
            if (pending || (has && dtVdist2D(ag->npos, ag->targetPos) >= 0.5f)) continue;
            if (has) ++arrivals;
            const Area& area = areas[i / kPerArea];
            for (int tries = 0; tries < 20; ++tries) {
                const Vec2 p = RandomIn(area, rng);
                if (glm::length(p - last[i]) < kMinStep) continue;
                const float c[3] = {p.x, 0.f, -p.y}, ext[3] = {kAreaW, 1.f, kAreaW};
                float nearest[3];
                dtPolyRef ref = 0;
                mesh.query->findNearestPoly(c, ext, &filter, &ref, nearest);
                // findNearestPoly searches a box, whose corners are about 17 units away for a
                // half-extent of 12. This check cuts the result back to a radius of 12.
                if (!ref || dtVdist2D(c, nearest) > kAreaW) continue;
                last[i] = p;
                crowd->requestMoveTarget(ids[i], ref, nearest);
                break;
            }
        }
    }
    void Frame() { crowd->update(kFrameDt, nullptr); }
    Vec2 Position(size_t i) const {
        const float* p = crowd->getAgent(ids[i])->npos;
        return {p[0], -p[2]};
    }
    bool Moving(size_t i) const { return crowd->getAgent(ids[i])->targetState == DT_CROWDAGENT_TARGET_VALID; }
    float Speed(size_t i) const { return dtVlen(crowd->getAgent(ids[i])->vel); }
    Vec2 Velocity(size_t i) const {
        const float* v = crowd->getAgent(ids[i])->vel;
        return {v[0], -v[2]};
    }
};

// ---------------------------------------------------------------- benchmarks

void BM_BakeOurs(benchmark::State& state) {
    Runtime runtime;
    NavSurface* s = GameObject::Create("level")->AddComponent<NavSurface>();
    s->walkable = {TheLevel().ground};
    s->obstacles = TheLevel().obstacles;
    for (auto _ : state) benchmark::DoNotOptimize(s->Bake());
    state.counters["polygons"] = s->PolygonCount();
}
BENCHMARK(BM_BakeOurs)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_BakeRecastDirect(benchmark::State& state) {
    const DirectInput in;
    DirectMesh m;
    for (auto _ : state) benchmark::DoNotOptimize(BakeDirect(in, m));
    state.counters["polygons"] =
        m.mesh ? static_cast<const dtNavMesh*>(m.mesh)->getTile(0)->header->polyCount : 0;
}
BENCHMARK(BM_BakeRecastDirect)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The two bakes alternate, so a busy machine slows both alike; the counter is
// the median of the per-pair ratios ours / direct.
double g_bakeRatio = 0;
void BM_BakeOursVsRecastInterleaved(benchmark::State& state) {
    Runtime runtime;
    NavSurface* s = GameObject::Create("level")->AddComponent<NavSurface>();
    s->walkable = {TheLevel().ground};
    s->obstacles = TheLevel().obstacles;
    const DirectInput in;
    DirectMesh m;
    std::vector<double> ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(s->Bake());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(BakeDirect(in, m));
        const auto t2 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t2 - t1).count());
    }
    std::sort(ratios.begin(), ratios.end());
    // Takes the upper of the two middle values when the count is even: with four sorted ratios it
    // picks index 2. The library may call the function several times while it looks for an
    // iteration count, and the last call's result is the one kept.
    g_bakeRatio = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["ratio"] = g_bakeRatio;
}
BENCHMARK(BM_BakeOursVsRecastInterleaved)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// kIsRate divides by the elapsed seconds and kInvert flips the result, giving seconds per agent
// per frame or update. For 10 iterations of 300 agents over 6 frames that is 18000 units of work;
// if they took 0.036 s, the counter holds 2e-6.
benchmark::Counter PerAgent(const benchmark::State& state, double agents) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * agents,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// An iteration is 0.1 s of game time (6 frames at 60 Hz); the patrol runs once
// per iteration outside the clock. us_per_agent is per frame.
void BM_CrowdFramesOurs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    OursWorld w(n);
    // Two seconds of game time let the first paths resolve and the agents spread out before timing
    // starts.
    for (int i = 0; i < 120; ++i) w.Frame();
    for (auto _ : state) {
        state.PauseTiming();
        w.Patrol();
        state.ResumeTiming();
        for (int f = 0; f < 6; ++f) w.Frame();
    }
    state.counters["us_per_agent"] = PerAgent(state, n * 6.0);
}
BENCHMARK(BM_CrowdFramesOurs)
    ->Arg(50)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_CrowdFramesPeerDefault(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PeerWorld w(n);
    for (int i = 0; i < 120; ++i) w.Frame();
    for (auto _ : state) {
        state.PauseTiming();
        w.Patrol();
        state.ResumeTiming();
        for (int f = 0; f < 6; ++f) w.Frame();
    }
    state.counters["us_per_agent"] = PerAgent(state, n * 6.0);
}
BENCHMARK(BM_CrowdFramesPeerDefault)
    ->Arg(50)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Our crowd updates alone at each avoidance quality (0 None .. 4 High): an
// iteration is 0.1 s of game time (5 fixed steps). us_per_agent is per update.
void TimeCrowdUpdates(benchmark::State& state, OursWorld& w, int n) {
    for (int i = 0; i < 120; ++i) w.Frame();
    for (auto _ : state) {
        state.PauseTiming();
        w.Patrol();
        state.ResumeTiming();
        for (int f = 0; f < 5; ++f) w.nav->OnFixedStep(0.02f);
    }
    state.counters["us_per_agent"] = PerAgent(state, n * 5.0);
}

// The second argument is cast straight to NavAvoidance, so the values 0 to 4 depend on the order
// of that enum. main also builds its lookup keys from the argument names registered below, and
// renaming them would make those lookups return 0.
void BM_CrowdUpdatesOurs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    OursWorld w(n, static_cast<NavAvoidance>(state.range(1)));
    TimeCrowdUpdates(state, w, n);
}
BENCHMARK(BM_CrowdUpdatesOurs)
    ->ArgsProduct({{50, 300}, {0, 1, 2, 3, 4}})
    ->ArgNames({"agents", "quality"})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same at the default quality with every agent at low priority (what a
// game gives agents nobody is near or watching).
void BM_CrowdUpdatesOursLowPriority(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // A temporary agent supplies the default avoidance, so this benchmark follows the engine's
    // default if it changes.
    OursWorld w(n, NavAgent().avoidance, NavPriority::Low);
    TimeCrowdUpdates(state, w, n);
}
BENCHMARK(BM_CrowdUpdatesOursLowPriority)
    ->Arg(50)
    ->Arg(300)
    ->ArgName("agents")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Medians per iteration, by "function/args".
class Capture : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianNs;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                // A key looks like BM_BakeOurs without arguments, BM_CrowdFramesOurs/50 with a
                // plain one, or BM_CrowdUpdatesOurs/agents:50/quality:1 with named ones.
                std::string key = r.run_name.function_name;
                if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
                // The adjusted time is in the benchmark's own unit and the multiplier is that
                // unit's count per second. A median of 12 ms becomes 12 / 1e3 * 1e9 = 1.2e7 ns.
                medianNs[key] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

// ---------------------------------------------------------------- movement quality

struct Quality {
    double arrivalsPerAgentMinute = 0;
    double meanSpeedFraction = 0;  // while walking a path
    double contactFraction = 0;    // agent samples touching a neighbour (closer than two radii)
    double overlapFraction = 0;    // agent samples closer than 80% of two radii to a neighbour
    double stuckFraction = 0;      // agents without an arrival in the last 15 s
    double turnRate = 0;           // mean heading change while walking, degrees per second
};

template <typename World>
Quality Simulate(World& w, double seconds) {
    // The cast truncates, and the float kFrameDt is slightly above 1/60, so 40 s gives 2399
    // frames.
    const int frames = static_cast<int>(seconds / kFrameDt);
    const size_t n = w.last.size();
    std::vector<long> lastArrivalFrame(n, 0);
    std::vector<Vec2> lastTarget = w.last;
    double speedSum = 0, speedCount = 0, overlaps = 0, contacts = 0, samples = 0, turnSum = 0, turnCount = 0;
    std::vector<Vec2> lastVel(n, Vec2{0.f});
    // Arrivals are counted from here, so those made before the simulation starts are excluded.
    const long before = w.arrivals;
    for (int f = 1; f <= frames; ++f) {
        w.Frame();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 v = w.Velocity(i);
            // Below 0.5 units per second the heading is mostly noise, and a zero vector could not
            // be normalised. Both frames must pass, so starts and stops do not count as turns.
            if (glm::length(v) > 0.5f && glm::length(lastVel[i]) > 0.5f) {
                const float c = glm::dot(glm::normalize(v), glm::normalize(lastVel[i]));
                // Rounding can push the dot product of two unit vectors just past 1, where acos
                // returns NaN, hence the clamp. A change of 2 degrees in one frame counts as 120
                // degrees per second.
                turnSum += std::acos(std::clamp(c, -1.f, 1.f)) * math::kRad2Deg / kFrameDt;
                turnCount += 1;
            }
            lastVel[i] = v;
        }
        // The patrol runs every 0.1 s of game time, the same pace as in the timed benchmarks.
        if (f % 6 == 0) {
            w.Patrol();
            for (size_t i = 0; i < n; ++i)
                if (w.last[i] != lastTarget[i]) {
                    lastTarget[i] = w.last[i];
                    lastArrivalFrame[i] = f;
                }
        }
        // Spacing and speed are sampled every half second because the comparison below is
        // quadratic: 300 agents need 89700 distances per sample.
        if (f % 30 != 0) continue;
        std::vector<Vec2> pos(n);
        for (size_t i = 0; i < n; ++i) pos[i] = w.Position(i);
        for (size_t i = 0; i < n; ++i) {
            if (w.Moving(i)) {
                // Dividing by 3.5, the maximum speed given to the peer's agents, turns the speed
                // into a fraction.
                speedSum += w.Speed(i) / 3.5;
                speedCount += 1;
            }
            bool over = false, touch = false;
            for (size_t j = 0; j < n; ++j) {
                if (j == i) continue;
                const float d = glm::length(pos[i] - pos[j]);
                // Agents of radius 0.5 touch below a distance of 1 and overlap below 0.8, so an
                // overlapping agent is also counted as touching. An agent counts once however many
                // neighbours it has, and a touching pair adds two contacts.
                touch = touch || d < 1.f;
                over = over || d < 0.8f;
            }
            overlaps += over ? 1 : 0;
            contacts += touch ? 1 : 0;
            samples += 1;
        }
    }
    Quality q;
    q.arrivalsPerAgentMinute =
        static_cast<double>(w.arrivals - before) / static_cast<double>(n) / (seconds / 60.0);
    q.meanSpeedFraction = speedCount > 0 ? speedSum / speedCount : 0;
    q.overlapFraction = samples > 0 ? overlaps / samples : 0;
    q.contactFraction = samples > 0 ? contacts / samples : 0;
    q.turnRate = turnCount > 0 ? turnSum / turnCount : 0;
    int stuck = 0;
    for (size_t i = 0; i < n; ++i)
        if (frames - lastArrivalFrame[i] > static_cast<int>(15.0 / kFrameDt)) ++stuck;
    q.stuckFraction = static_cast<double>(stuck) / static_cast<double>(n);
    return q;
}

void Print(const char* who, const Quality& q) {
    std::printf(
        "%-28s arrivals/agent/min %.2f  speed while walking %.0f%%  touching %.2f%%  overlapping %.2f%%  "
        "stuck %.1f%%  turning %.0f deg/s\n",
        who, q.arrivalsPerAgentMinute, q.meanSpeedFraction * 100.0, q.contactFraction * 100.0,
        q.overlapFraction * 100.0, q.stuckFraction * 100.0, q.turnRate);
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetMinLevel(LogLevel::Warning);
    // Installed before any mesh or crowd exists, so g_libAllocs sees the libraries' allocations
    // from the start.
    dtAllocSetCustom(DtAlloc, LibFree);
    rcAllocSetCustom(RcAlloc, LibFree);
    benchmark::Initialize(&argc, argv);

    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Steady state allocates nothing: warm up, then count ten seconds of frames,
    // operator new and the libraries' own allocations alike.
    double allocsPerFrame = 0;
    {
        OursWorld w(300);
        // Ten seconds of patrol let buffers grow to their working size before counting begins.
        for (int i = 0; i < 600; ++i) {
            if (i % 6 == 0) w.Patrol();
            w.Frame();
        }
        constexpr int kFrames = 600;
        bench::AllocScope scope;
        // The counter has been running since the program started, so its current value is
        // subtracted later.
        const std::uint64_t lib0 = g_libAllocs.load();
        for (int i = 0; i < kFrames; ++i) {
            // Patrols stay inside the counted stretch, so allocations caused by setting
            // destinations are included. Three allocations in 600 frames would give 0.005 per
            // frame.
            if (i % 6 == 0) w.Patrol();
            w.Frame();
        }
        allocsPerFrame = static_cast<double>(scope.Count() + (g_libAllocs.load() - lib0)) / kFrames;
    }

    std::printf("\nmovement over 40 s with 300 patrolling agents:\n");
    Quality peer, ours;
    {
        // Each world lives in its own scope and is destroyed before the next one is built.
        PeerWorld w(300);
        peer = Simulate(w, 40.0);
        Print("DetourCrowd default, 60 Hz", peer);
    }
    const char* names[] = {"None", "Low", "Medium", "Good", "High"};
    for (int q = 0; q < 5; ++q) {
        OursWorld w(300, static_cast<NavAvoidance>(q));
        const Quality m = Simulate(w, 40.0);
        Print((std::string("ours ") + names[q] + ", 50 Hz").c_str(), m);
        // Keeps the run at the engine's default quality for the goals below, while the other
        // qualities are just printed.
        if (static_cast<NavAvoidance>(q) == NavAgent().avoidance) ours = m;
    }
    {
        OursWorld w(300, NavAgent().avoidance, NavPriority::Low);
        Print("ours low priority, 50 Hz", Simulate(w, 40.0));
    }

    // Returns 0 for a benchmark that did not run, for instance when a command-line filter excluded
    // it.
    auto ns = [&](const std::string& name) {
        auto it = reporter.medianNs.find(name);
        return it == reporter.medianNs.end() ? 0.0 : it->second;
    };
    for (int n : {50, 300}) {
        std::printf("per agent per crowd update at %d:", n);
        for (int q = 0; q < 5; ++q)
            std::printf(
                "  %s %.2f us", names[q],
                ns("BM_CrowdUpdatesOurs/agents:" + std::to_string(n) + "/quality:" + std::to_string(q)) /
                    (n * 5e3));
        std::printf("  low priority %.2f us",
                    ns("BM_CrowdUpdatesOursLowPriority/agents:" + std::to_string(n)) / (n * 5e3));
        std::printf("  (DetourCrowd default %.2f us)\n",
                    ns("BM_CrowdFramesPeerDefault/" + std::to_string(n)) / (n * 6e3));
    }
    std::printf("\n");

    const double bakeOurs = ns("BM_BakeOurs"), bakePeer = ns("BM_BakeRecastDirect");
    // The divisors are agents * 6 frames * 1000: 50 agents give 300e3 and 300 agents give 1.8e6.
    const double ours50 = ns("BM_CrowdFramesOurs/50") / 300e3, ours300 = ns("BM_CrowdFramesOurs/300") / 1.8e6;
    const double peer50 = ns("BM_CrowdFramesPeerDefault/50") / 300e3,
                 peer300 = ns("BM_CrowdFramesPeerDefault/300") / 1.8e6;
    char target[96];
    bench::Goal("nav_bake_40x400_ms", bakeOurs / 1e6, "<= 150 ms", " ms");
    std::printf("bake medians: ours %.1f ms, direct %.1f ms\n", bakeOurs / 1e6, bakePeer / 1e6);
    bench::Goal("nav_bake_vs_recast_direct", g_bakeRatio, "<= 1.1", "x");
    // The figure in this text is the peer's full cost, so the goal is half of the number shown.
    std::snprintf(target, sizeof target, "<= half of DetourCrowd default, %.2f us", peer300);
    bench::Goal("nav_crowd300_us_per_agent_frame", ours300, target, " us");
    // The check avoids dividing by zero when the peer benchmark was filtered out.
    bench::Goal("nav_crowd300_cost_vs_default", peer300 > 0 ? ours300 / peer300 : 0, "<= 0.5", "x");
    std::snprintf(target, sizeof target, "<= half of DetourCrowd default, %.2f us", peer50);
    bench::Goal("nav_crowd50_us_per_agent_frame", ours50, target, " us");
    bench::Goal("nav_crowd_heap_allocations_per_frame", allocsPerFrame, "0");
    // Compares the default-quality run with the peer over the same 40 s, so a cheaper crowd that
    // gets agents to their targets less often shows up here.
    bench::Goal(
        "nav_arrivals_vs_default",
        peer.arrivalsPerAgentMinute > 0 ? ours.arrivalsPerAgentMinute / peer.arrivalsPerAgentMinute : 0,
        ">= 0.9", "x");
    bench::Goal("nav_touching_agents_pct", ours.contactFraction * 100.0, "<= 2 %", " %");
    bench::Goal("nav_stuck_agents_pct", ours.stuckFraction * 100.0, "<= 1 %", " %");
    bench::PrintGoals();
    return 0;
}
