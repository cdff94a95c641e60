#pragma once
// The crowd of one surface: owns the Detour crowd and moves its agents.
// Internal to the navigation module; game code talks to NavAgent.
#include <DetourCrowd.h>

#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavSurface.h"

namespace engine {

class NavAgent;
class NavSurface;

class NavCrowd {
public:
    explicit NavCrowd(NavSurface& surface);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Binds the crowd to the surface's freshly baked mesh. Members rejoin where
    // they stand and ask for their destinations again; those that no longer
    // fit leave (and are returned in `left`).
    void Rebind(std::vector<NavAgent*>& left);
    // Every member leaves (surface disabled or mesh gone).
    void Clear(std::vector<NavAgent*>& left);

    // Joins at the given mesh point (ground frame); false when the crowd is full.
    bool Join(NavAgent& agent, std::uint64_t ref, const Vec3& ground, float offset);
    void Leave(NavAgent& agent);

    // Places a member at a new mesh point at once, keeping or dropping its path.
    void Teleport(NavAgent& agent, std::uint64_t ref, const Vec3& ground, float offset, bool keepPath);
    void Stop(NavAgent& agent);
    void ResetPath(NavAgent& agent);
    bool Pending(const NavAgent& agent) const;
    bool HasPath(const NavAgent& agent) const;
    float Remaining(const NavAgent& agent) const;
    Vec3 Velocity(const NavAgent& agent) const;
    void Corners(const NavAgent& agent, std::vector<Vec3>& out) const;

    // One fixed step (a crowd update every surface.crowdStepInterval of
    // them), then the transforms for this frame; alpha is the fixed step's.
    void Step(float dt);
    void Write(float alpha);

    int Count() const { return static_cast<int>(members_.size()); }
    int Capacity() const { return capacity_; }
    NavSurface& Surface() const { return surface_; }

private:
    struct Slot {
        NavAgent* agent = nullptr;
        dtCrowdAgentParams pushed{};
    };

    // (Re)creates the Detour crowd on the surface's current mesh.
    bool Bind();
    // Follows a move of the agent's transform made by someone else; false when
    // the agent had to leave this crowd.
    bool Adopt(NavAgent& agent);
    void BuildParams(NavAgent& agent, dtCrowdAgentParams& p);
    int FilterFor(int areaMask);
    // Returns false when the agent left the crowd.
    bool BeforeStep(NavAgent& agent);
    void AfterStep(NavAgent& agent, float dt);
    void SendRequest(NavAgent& agent);
    void Remove(size_t memberIndex);
    bool NearEnd(const NavAgent& agent, float range) const;
    Vec3 AgentWorld(const NavAgent& agent, const Vec3& ground) const;

    NavSurface& surface_;
    dtCrowd* crowd_ = nullptr;
    const dtNavMesh* boundMesh_ = nullptr;
    NavFrame frame_;
    int capacity_ = 0;
    std::vector<Slot> slots_;
    std::vector<NavAgent*> members_;
    int filterMasks_[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
    int filterCount_ = 0;
    bool warnedFilters_ = false;
    std::vector<NavAgent*> scratch_;
    // Fixed steps since the last crowd update, and the time they held.
    int sinceUpdate_ = 0;
    float pendingDt_ = 0.f;
    int interval_ = 1;
    bool warnedInterval_ = false;
};

}  // namespace engine
