#pragma once
// An agent that walks a navigation surface as a member of that surface's crowd.
//
// Timing: the crowd moves its agents once per fixed step (the physics rate,
// 50 Hz by default), right after physics, so movement is the same at any frame
// rate and agents' colliders move in step with the physics world. Between
// steps the object's transform is interpolated in late update (before cameras
// and rendering), so it glides at the display rate; it lags the simulated
// position by less than one fixed step. Requests made during a frame
// (SetDestination, Stop, Resume, ResetPath) reach the crowd at the next step;
// Warp is immediate.
//
// Placement: an enabled agent joins the nearest enabled surface (or `surface`,
// when set) whose mesh lies within kPlacementDistance of its position, snapping
// onto the mesh. It keeps its distance off the surface plane while it walks (its
// z on a survivor level). An agent that cannot be placed retries every step.
// Moving the transform from outside (a tween, SetPosition) moves the agent there
// too; its destination is kept. A disabled agent leaves the crowd where it
// stands and forgets its path; enabling it again joins at its current place.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {

class NavCrowd;
class NavSurface;
class NavSystem;

// Quality of the velocity sampling that steers agents around each other and
// walls. None only keeps agents apart by separation and collision, so they bump
// and push. Low is the default: with 300 patrolling agents it keeps them from
// touching as well as the library's default sampling does, at about 40% of the
// per-update cost (bench/nav_bench prints the figures for every level).
enum class NavAvoidance { None, Low, Medium, Good, High };

// How much each crowd step spends on an agent. Full steers as `avoidance`
// says. Low is for agents nobody is near or watching (far off, out of view):
// no velocity sampling and neighbours looked for over a shorter reach, while
// separation and collisions still keep it apart from the others. A change
// takes effect at the next step, either way.
enum class NavPriority { Low, Full };

class NavAgent : public Component {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    static constexpr float kPlacementDistance = 2.f;
    // Default of destinationRange.
    static constexpr float kDestinationRange = 5.f;

    // Settings, read at every crowd step.
    float speed = 3.5f;          // units per second
    float acceleration = 8.f;    // units per second squared
    float angularSpeed = 120.f;  // degrees per second, when it turns its object
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;
    bool updateRotation = true;  // turn the object to face where it walks
    NavAvoidance avoidance = NavAvoidance::Low;
    NavPriority priority = NavPriority::Full;
    int areaMask = NavMesh::kAllAreas;
    // How far from the mesh a destination may be (in the plane; the distance
    // off the plane does not count, a destination keeps the walker's own). A
    // target further out is refused; one within it is projected onto the mesh,
    // so a walker can follow something that flies beside its ground.
    float destinationRange = kDestinationRange;
    Ref<NavSurface> surface;  // null: the nearest surface

    // Walks to the mesh point nearest target (within destinationRange in the
    // plane). False when there is none or the agent is not on a mesh; the
    // current path is then kept, and the caller decides what to do instead.
    bool SetDestination(const Vec3& target);
    // The destination as accepted (on the mesh, at the agent's distance off the plane).
    const Vec3& destination() const { return destination_; }

    // Stops moving at once and keeps the path; Resume goes on along it.
    void Stop();
    void Resume();
    bool isStopped() const { return stopped_; }

    // Distance left along the path; 0 without a path. While a path is pending,
    // the straight distance to the destination.
    float remainingDistance() const;
    // A destination was set and its path is still being computed.
    bool pathPending() const;
    bool hasPath() const;
    // Forgets the destination; the agent slows to a halt.
    void ResetPath();
    // Moves the agent at once to the mesh point nearest position (within
    // kPlacementDistance) and forgets its path. False, and nothing moved, when
    // the agent is disabled or there is no mesh there.
    bool Warp(const Vec3& position);

    bool isOnNavMesh() const { return crowd_ != nullptr; }
    NavSurface* currentSurface() const;
    Vec3 velocity() const;
    // The path as straight segments: the agent's position, every corner, the
    // destination (just the position without a path). Reuses out's storage.
    void GetCorners(std::vector<Vec3>& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavCrowd;
    friend class NavSystem;

    NavSystem* system_ = nullptr;
    NavCrowd* crowd_ = nullptr;  // set while placed
    int index_ = -1;             // slot in the crowd
    bool queued_ = false;        // waiting for placement
    bool warned_ = false;        // placement failure already logged
    bool warnedSettings_ = false;

    float offset_ = 0.f;  // distance off the plane, kept while walking
    Vec3 groundPrev_{0.f};
    Vec3 groundCur_{0.f};
    Quat rotPrev_{1.f, 0.f, 0.f, 0.f};
    Quat rotCur_{1.f, 0.f, 0.f, 0.f};
    Vec3 written_{0.f};
    Quat writtenRot_{1.f, 0.f, 0.f, 0.f};
    std::uint32_t writtenVersion_ = 0;

    bool stopped_ = false;
    bool hasDestination_ = false;
    bool requestDirty_ = false;
    Vec3 destination_{0.f};
    Vec3 targetGround_{0.f};
    std::uint64_t targetRef_ = 0;
};

}  // namespace engine
