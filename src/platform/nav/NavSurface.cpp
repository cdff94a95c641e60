/*
 * Turns flat walkable and obstacle shapes into a Detour mesh, keeps a crowd bound to it and
 * answers nearest-point queries. BuildInput checks the shapes and lays them out in the ground
 * frame, Bake builds and swaps the mesh, and EnsureBaked does so on demand when dirty_ is set.
 * Queries go from world space to the ground frame and back through Frame, which reads the
 * transform afresh on each call, so moving the surface needs no new bake. Crowd, query and mesh
 * depend on each other in that order and are torn down the same way.
 */
#include "platform/nav/NavSurface.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {
namespace {

constexpr int kQueryNodes = 2048;
constexpr int kCircleSegments = 24;

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Twice the signed area of triangle o, a, b: positive for a left turn, negative for a right turn
// and near zero when the points are collinear.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The outline of a shape in plane coordinates, or why it cannot be used.
const char* Outline(const NavShape& s, std::vector<Vec2>& out) {
    out.clear();
    if (!Finite(s.center)) return "its centre is not finite";
    switch (s.kind) {
        case NavShape::Kind::Box: {
            if (!Finite(s.size) || !std::isfinite(s.angle)) return "its size or angle is not finite";
            if (!(s.size.x > 0.f) || !(s.size.y > 0.f)) return "its size is not positive";
            const float a = s.angle * math::kDeg2Rad;
            // Half extents along the turned axes. With size (4, 2) and angle 90, ax is (0, 2) and
            // ay is (-1, 0), so around a zero centre the corners run (1, -2), (1, 2), (-1, 2),
            // (-1, -2), counter-clockwise.
            const Vec2 ax{std::cos(a) * s.size.x * 0.5f, std::sin(a) * s.size.x * 0.5f};
            const Vec2 ay{-std::sin(a) * s.size.y * 0.5f, std::cos(a) * s.size.y * 0.5f};
            out = {s.center - ax - ay, s.center + ax - ay, s.center + ax + ay, s.center - ax + ay};
            return nullptr;
        }
        case NavShape::Kind::Circle: {
            if (!std::isfinite(s.radius) || !(s.radius > 0.f)) return "its radius is not positive";
            out.resize(kCircleSegments);
            for (int i = 0; i < kCircleSegments; ++i) {
                // Points lie on the circle 15 degrees apart, so the outline is inscribed: its
                // edges dip to about 0.991 of the radius at their midpoints.
                const float a = 2.f * math::kPi * static_cast<float>(i) / kCircleSegments;
                out[static_cast<size_t>(i)] = s.center + s.radius * Vec2{std::cos(a), std::sin(a)};
            }
            return nullptr;
        }
        case NavShape::Kind::Polygon: {
            const auto& p = s.points;
            if (p.size() < 3) return "a polygon needs at least three points";
            for (Vec2 v : p)
                if (!Finite(v)) return "a point is not finite";
            int sign = 0;
            float area = 0.f;
            for (size_t i = 0; i < p.size(); ++i) {
                // Each corner must turn the same way as the others. Either winding is accepted,
                // since only a change of sign is refused. The points are used as they are; the
                // shape's centre is not added to them.
                const float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
                area += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
                // Collinear or repeated points give no turn and must not fix the sign, so a spare
                // point on a straight edge is allowed.
                if (std::abs(c) < 1e-9f) continue;
                const int sg = c > 0.f ? 1 : -1;
                if (sign != 0 && sg != sign) return "the polygon is not convex";
                sign = sg;
            }
            // The sum is twice the signed area. This catches outlines whose points all lie on one
            // line, which pass the turn test because every corner was skipped.
            if (std::abs(area) < 1e-6f) return "the polygon has no area";
            out = p;
            return nullptr;
        }
    }
    return "unknown kind";
}

// Running hash over the bake input. Fields go in one by one rather than as whole structs, so
// padding bytes never reach it. Floats are hashed by their bytes, so 0 and -0 count as different.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void F(float f) { Bytes(&f, sizeof f); }
    void I(int i) { Bytes(&i, sizeof i); }
    void Shape(const NavShape& s) {
        I(static_cast<int>(s.kind));
        F(s.center.x);
        F(s.center.y);
        F(s.size.x);
        F(s.size.y);
        F(s.angle);
        F(s.radius);
        I(s.area);
        // The count goes in before the points, so that points cannot shift between neighbouring
        // shapes and still feed the same bytes.
        I(static_cast<int>(s.points.size()));
        for (Vec2 p : s.points) {
            F(p.x);
            F(p.y);
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- shapes and frame

NavShape NavShape::Box(Vec2 center, Vec2 size, float angle, int area) {
    NavShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.size = size;
    s.angle = angle;
    s.area = area;
    return s;
}

NavShape NavShape::Circle(Vec2 center, float radius, int area) {
    NavShape s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = radius;
    s.area = area;
    return s;
}

NavShape NavShape::Polygon(std::vector<Vec2> points, int area) {
    NavShape s;
    s.kind = Kind::Polygon;
    s.points = std::move(points);
    s.area = area;
    return s;
}

// The XY plane maps as (x, y, z) -> (x, z, -y): a proper rotation, so the
// library's up is the plane normal (local +z) and windings are preserved.
Vec3 NavFrame::ToGround(const Vec3& world) const {
    // The conjugate undoes the rotation only while the quaternion has unit length.
    const Vec3 l = glm::conjugate(rotation) * (world - origin);
    return plane == NavPlane::XY ? Vec3{l.x, l.z, -l.y} : l;
}

Vec3 NavFrame::ToWorld(const Vec3& g) const {
    return origin + DirectionToWorld(g);
}

Vec3 NavFrame::DirectionToWorld(const Vec3& g) const {
    // Exact inverse of the swap in ToGround: on the XY plane, local (1, 2, 3) becomes ground (1,
    // 3, -2) and comes back here as (1, 2, 3).
    const Vec3 l = plane == NavPlane::XY ? Vec3{g.x, -g.z, g.y} : g;
    return rotation * l;
}

// ---------------------------------------------------------------- surface

NavSurface::NavSurface() = default;

NavSurface::~NavSurface() {
    DropMesh();
}

void NavSurface::OnEnable() {
    system_ = &Runtime::Current()->GetOrAddSystem<NavSystem>();
    // The mesh outlives a disable, so shapes or settings may have changed since it was baked.
    // Comparing hashes avoids a new bake when nothing did.
    if (mesh_ && InputHash() != bakedHash_) dirty_ = true;
    system_->AddSurface(*this);
}

void NavSurface::OnDisable() {
    // Members go back to the system through Requeue, while the mesh stays for the next enable.
    if (crowd_) {
        std::vector<NavAgent*> left;
        crowd_->Clear(left);
        if (system_) system_->Requeue(left);
    }
    if (system_) system_->RemoveSurface(*this);
}

void NavSurface::OnDestroy() {
    DropMesh();
}

void NavSurface::DropMesh() {
    // The crowd holds the mesh, so it goes first.
    crowd_.reset();
    // The query points into the mesh, so it is freed before the mesh is released. Members are not
    // requeued here; a caller that wants that must clear the crowd first.
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    mesh_.reset();
    polygonCount_ = 0;
    nearestMemo_ = NearestMemo{};
}

bool NavSurface::IsBaked() const {
    return mesh_ != nullptr;
}

int NavSurface::AgentCount() const {
    return crowd_ ? crowd_->Count() : 0;
}

NavCrowd& NavSurface::Crowd() {
    if (!crowd_) crowd_ = std::make_unique<NavCrowd>(*this);
    return *crowd_;
}

NavFrame NavSurface::Frame() const {
    NavFrame f;
    f.plane = plane;
    if (Transform* t = transform()) {
        f.origin = t->position();
        f.rotation = t->rotation();
    }
    return f;
}

// Covers what the bake reads: plane, agent radius, cell size and both shape lists in order. The
// transform is left out because the mesh is stored in the surface's own frame. A new setting that
// affects the bake must be added here, or OnEnable will miss its changes.
std::uint64_t NavSurface::InputHash() const {
    Hasher h;
    h.I(static_cast<int>(plane));
    h.F(agentRadius);
    h.F(cellSize);
    h.I(static_cast<int>(walkable.size()));
    for (const auto& s : walkable) h.Shape(s);
    h.I(static_cast<int>(obstacles.size()));
    for (const auto& s : obstacles) h.Shape(s);
    return h.h;
}

// Refills input_ from the shapes. A bad shape is logged and skipped before anything of it is
// appended, so the parallel arrays stay in step and the remaining shapes still bake.
void NavSurface::BuildInput() {
    input_.Clear();
    const char* who = gameObject() ? gameObject()->name().c_str() : "?";
    // Plane coordinates to the ground frame (see NavFrame).
    const float flip = plane == NavPlane::XY ? -1.f : 1.f;
    std::vector<Vec2> outline;
    for (size_t i = 0; i < walkable.size(); ++i) {
        const NavShape& s = walkable[i];
        if (s.area < 0 || s.area >= NavMesh::kMaxAreas) {
            Log::Error("navigation surface '{}': walkable shape {} left out: area {} is not in 0..{}", who, i,
                       s.area, NavMesh::kMaxAreas - 1);
            continue;
        }
        if (const char* why = Outline(s, outline)) {
            Log::Error("navigation surface '{}': walkable shape {} left out: {}", who, i, why);
            continue;
        }
        // Vertices are stored as three floats each, so this is the index of the shape's first
        // vertex.
        const int base = static_cast<int>(input_.verts.size() / 3);
        for (Vec2 p : outline) input_.verts.insert(input_.verts.end(), {p.x, 0.f, flip * p.y});
        // A fan from the first point, which is why outlines must be convex. Four points give
        // triangles (0, 1, 2) and (0, 2, 3) relative to base, each with its own area entry.
        for (int k = 1; k + 1 < static_cast<int>(outline.size()); ++k) {
            input_.tris.insert(input_.tris.end(), {base, base + k, base + k + 1});
            input_.areas.push_back(static_cast<unsigned char>(s.area));
        }
    }
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const NavShape& s = obstacles[i];
        if (const char* why = Outline(s, outline)) {
            Log::Error("navigation surface '{}': obstacle {} left out: {}", who, i, why);
            continue;
        }
        // Circles are passed on as centre and true radius, not as the 24-sided outline; Outline
        // ran only to validate them.
        if (s.kind == NavShape::Kind::Circle) {
            input_.obstacleCircles.insert(input_.obstacleCircles.end(),
                                          {s.center.x, flip * s.center.y, s.radius});
            continue;
        }
        for (Vec2 p : outline)
            input_.obstacleVerts.insert(input_.obstacleVerts.end(), {p.x, 0.f, flip * p.y});
        // The vertices of all obstacles share one array; this count tells where each outline ends.
        input_.obstacleCounts.push_back(static_cast<int>(outline.size()));
    }
}

bool NavSurface::Bake() {
    const char* who = gameObject() ? gameObject()->name().c_str() : "?";
    BuildInput();
    // Cleared before the build, so a failed bake is not repeated by every query; EnsureBaked tries
    // again only once dirty_ is set anew.
    dirty_ = false;
    bakedHash_ = InputHash();

    NavBuildSettings settings;
    settings.cellSize = cellSize;
    settings.agentRadius = agentRadius;
    NavBuildResult result = NavBuilder::Build(input_, settings);
    if (!result.mesh) {
        Log::Error("navigation surface '{}': bake failed: {}; agents cannot walk on it", who, result.error);
        // Members must be handed back before DropMesh destroys the crowd that lists them.
        if (crowd_) {
            std::vector<NavAgent*> left;
            crowd_->Clear(left);
            if (system_) system_->Requeue(left);
        }
        DropMesh();
        return false;
    }

    // The old mesh lives until the crowd has moved over to the new one.
    NavMeshPtr old = std::move(mesh_);
    mesh_ = std::move(result.mesh);
    // The remembered polygon reference belongs to the previous mesh and means nothing in the new
    // one.
    nearestMemo_ = NearestMemo{};
    if (!query_) query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        Log::Error("navigation surface '{}': bake failed: no memory for queries", who);
        if (crowd_) {
            std::vector<NavAgent*> left;
            crowd_->Clear(left);
            if (system_) system_->Requeue(left);
        }
        DropMesh();
        return false;
    }
    polygonCount_ = result.polygonCount;
    meshMinY_ = result.minY;
    meshMaxY_ = result.maxY;
    if (crowd_) {
        std::vector<NavAgent*> left;
        // Runs after the new mesh and query are in place and while old still holds the previous
        // mesh. Members that no longer fit are requeued instead of being lost.
        crowd_->Rebind(left);
        if (system_) system_->Requeue(left);
    }
    return true;
}

bool NavSurface::EnsureBaked() {
    if (dirty_) Bake();
    return mesh_ != nullptr;
}

// Finds the polygon nearest to a ground-frame point, measured along the plane only. Returns 0 and
// leaves nearest untouched when there is none within range. The last query is remembered, so
// asking the same again skips the search.
std::uint64_t NavSurface::NearestGround(const Vec3& ground, float range, int areaMask, Vec3& nearest) const {
    if (!query_ || !mesh_) return 0;
    NearestMemo& memo = nearestMemo_;
    if (memo.valid && memo.ground == ground && memo.range == range && memo.areaMask == areaMask) {
        if (memo.ref) nearest = memo.nearest;
        return memo.ref;
    }
    // Stored with reference 0 first, so the early returns below leave a remembered miss.
    memo = NearestMemo{true, ground, range, areaMask, 0, Vec3(0.f)};
    dtQueryFilter filter;
    // One bit per area index 0..15; kAllAreas (-1) becomes 0xffff.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    // Keeps the search box from being flat at range 0; the distance test below still uses the real
    // range.
    const float r = std::max(range, 1e-3f);
    // Centred on the mesh's height instead of ground.y, so a point far off the plane still finds
    // what lies beneath it.
    const float center[3] = {ground.x, MeshY(), ground.z};
    const float ext[3] = {r, MeshHalfY(), r};
    dtPolyRef ref = 0;
    float p[3] = {0.f, 0.f, 0.f};
    if (dtStatusFailed(query_->findNearestPoly(center, ext, &filter, &ref, p)) || !ref) return 0;
    // The search box reaches farther than the range at its corners.
    const float dx = p[0] - ground.x, dz = p[2] - ground.z;
    // With range 2, a point 1.5 away on both axes is inside the box, but 4.5 exceeds 4 and it is
    // refused.
    if (dx * dx + dz * dz > range * range) return 0;
    nearest = Vec3{p[0], p[1], p[2]};
    memo.ref = ref;
    memo.nearest = nearest;
    return ref;
}

bool NavSurface::SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
    hit = NavMeshHit{};
    if (!Finite(point) || !std::isfinite(maxDistance) || maxDistance < 0.f) return false;
    if (!EnsureBaked()) return false;
    const NavFrame f = Frame();
    const Vec3 g = f.ToGround(point);
    Vec3 nearest;
    // The distance along the plane never exceeds the 3D distance, so maxDistance is a wide enough
    // range here.
    const std::uint64_t ref = NearestGround(g, maxDistance, areaMask, nearest);
    if (!ref) return false;
    // g.y is the distance off the plane; the mesh itself lies in it.
    const Vec3 onPlane{nearest.x, 0.f, nearest.z};
    // From ground point (3, 4, 0) with mesh directly below, d is 4, so a maxDistance of 3 finds
    // nothing even though the search along the plane succeeded.
    const float d = glm::length(g - onPlane);
    if (d > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    int area = 0;
    if (dtStatusSucceed(mesh_->getTileAndPolyByRef(static_cast<dtPolyRef>(ref), &tile, &poly)))
        area = poly->getArea();
    hit.position = f.ToWorld(onPlane);
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

}  // namespace engine
