#pragma once
// A walkable surface: authored shapes in the surface's own plane, baked into a
// navigation mesh, and the crowd of agents that walk on it.
//
// Frame. Shapes are 2D, in one plane of the surface object: its local x-y plane
// (NavPlane::XY, the default; a survivor level's surface sits at the level's z
// with no rotation, so agents walk the world x-y plane at that z) or its local
// x-z plane (NavPlane::XZ, ground with local +Y up). The object's position and
// rotation place that plane in the world in any orientation; its scale is not
// applied, so shapes are in world units. Moving the object moves the mesh and
// its agents with it without a new bake.
//
// Baking. Walkable shapes are rasterized, obstacles are cut out, and
// agentRadius of clearance is kept from every edge and obstacle. A surface bakes
// when it is first needed after being enabled (a query, an agent joining, the
// next fixed step) and when a level finishes loading; a level load also re-bakes
// an existing surface whose shapes or settings changed. After editing the shapes
// of a live surface in the middle of a level, call Bake() (or MarkDirty()).
// Bad shapes (non-finite values, empty boxes, non-convex polygons, areas out of
// range) are logged once per bake and left out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavBuilder.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"

class dtNavMeshQuery;

namespace engine {

class NavAgent;
class NavCrowd;
class NavSystem;

enum class NavPlane { XY, XZ };

// One authored shape, in the surface plane's 2D coordinates ((x, y) for XY,
// (x, z) for XZ).
struct NavShape {
    enum class Kind { Box, Circle, Polygon };
    Kind kind = Kind::Box;
    Vec2 center{0.f};
    Vec2 size{1.f};                     // Box: full width and height
    float angle = 0.f;                  // Box: degrees, counter-clockwise in the plane
    float radius = 0.5f;                // Circle
    std::vector<Vec2> points;           // Polygon: convex, either winding
    int area = NavMesh::kWalkableArea;  // walkable shapes: 0..15; ignored for obstacles

    static NavShape Box(Vec2 center, Vec2 size, float angle = 0.f, int area = NavMesh::kWalkableArea);
    static NavShape Circle(Vec2 center, float radius, int area = NavMesh::kWalkableArea);
    static NavShape Polygon(std::vector<Vec2> points, int area = NavMesh::kWalkableArea);
};

// Maps a surface plane to the library's ground frame (y along the plane normal)
// and back. Ground y is the distance off the plane.
struct NavFrame {
    Vec3 origin{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    NavPlane plane = NavPlane::XY;

    Vec3 ToGround(const Vec3& world) const;
    Vec3 ToWorld(const Vec3& ground) const;
    // World direction of a ground-frame vector.
    Vec3 DirectionToWorld(const Vec3& groundDir) const;
    Vec3 Normal() const { return DirectionToWorld(Vec3{0.f, 1.f, 0.f}); }
};

class NavSurface : public Component {
public:
    NavSurface();
    ~NavSurface() override;

    NavPlane plane = NavPlane::XY;
    std::vector<NavShape> walkable;
    std::vector<NavShape> obstacles;
    float agentRadius = 0.5f;  // clearance from edges and obstacles
    float cellSize = 0.25f;    // finer follows outlines closer and bakes slower
    int maxAgents = 512;       // crowd capacity; agents beyond it stay off the mesh
    // Fixed steps per crowd update. A large crowd steered every other step
    // (25 Hz) moves the same on screen, its transforms blended between updates,
    // for half the steering work; 1 steers every step.
    int crowdStepInterval = 1;

    // Bakes now; false (and no mesh) when the input gives nothing walkable.
    bool Bake();
    // Bakes before the next use.
    void MarkDirty() { dirty_ = true; }
    bool IsBaked() const;
    bool NeedsBake() const { return dirty_; }
    int PolygonCount() const { return polygonCount_; }
    int AgentCount() const;

    // Nearest point of this surface's mesh (see NavMesh::SamplePosition).
    bool SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavMeshHit& hit);

    // Current plane pose (follows the object's transform).
    NavFrame Frame() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavCrowd;
    friend class NavSystem;
    friend class NavAgent;

    bool EnsureBaked();
    std::uint64_t InputHash() const;
    void BuildInput();
    void DropMesh();
    // Nearest polygon point within range in the plane (ground frame). Returns
    // the polygon (0 when none) and the point with its y on the mesh.
    std::uint64_t NearestGround(const Vec3& ground, float range, int areaMask, Vec3& nearest) const;
    float MeshY() const { return (meshMinY_ + meshMaxY_) * 0.5f; }
    float MeshHalfY() const { return (meshMaxY_ - meshMinY_) * 0.5f + 0.5f; }
    dtNavMeshQuery* Query() const { return query_; }
    NavCrowd& Crowd();

    NavBuildInput input_;
    NavMeshPtr mesh_;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<NavCrowd> crowd_;
    NavSystem* system_ = nullptr;
    bool dirty_ = true;
    std::uint64_t bakedHash_ = 0;
    int polygonCount_ = 0;
    float meshMinY_ = 0.f;
    float meshMaxY_ = 0.f;
    // The last nearest-ground answer: a crowd chasing one target asks the
    // same question once per agent. Forgotten whenever the mesh changes.
    struct NearestMemo {
        bool valid = false;
        Vec3 ground{0.f};
        float range = 0.f;
        int areaMask = 0;
        std::uint64_t ref = 0;
        Vec3 nearest{0.f};
    };
    mutable NearestMemo nearestMemo_;
};

}  // namespace engine
