#pragma once
// Runs navigation in the frame (order 110, after physics): places waiting
// agents and steps every surface's crowd once per fixed step, writes the
// interpolated agent transforms in late update, and bakes surfaces when a level
// has loaded. Created by the first surface or agent that is enabled.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/System.h"

namespace engine {

class NavAgent;
class NavSurface;
class Runtime;

class NavSystem final : public System {
public:
    NavSystem();
    ~NavSystem() override;

    int Order() const override { return 110; }
    void OnFixedStep(float fixedDt) override;
    void OnLateUpdate(float dt) override;

    bool SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavMeshHit& hit);
    const std::vector<NavSurface*>& Surfaces() const { return surfaces_; }

    // Surfaces and agents register while enabled.
    void AddSurface(NavSurface& surface);
    void RemoveSurface(NavSurface& surface);
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    // Tries to put a waiting agent on a surface where it stands; logs the
    // failure once when asked.
    bool Place(NavAgent& agent, bool warn);
    // Puts the agent at the mesh point nearest world, on whichever surface has
    // one within reach. keepPath: an outside move (the agent keeps its
    // destination and, if there is no mesh there, leaves its crowd and waits);
    // otherwise a warp (path dropped; nothing changes when there is no mesh).
    bool MoveTo(NavAgent& agent, const Vec3& world, bool keepPath);
    // Agents that lost their surface wait for placement again.
    void Requeue(std::vector<NavAgent*>& agents);
    void Requeue(NavAgent& agent);

private:
    struct Spot {
        NavSurface* surface = nullptr;
        std::uint64_t ref = 0;
        Vec3 ground{0.f};
        float offset = 0.f;
    };
    bool FindSpot(const NavAgent& agent, const Vec3& world, Spot& spot);
    bool JoinAt(NavAgent& agent, const Spot& spot);
    void Unqueue(NavAgent& agent);
    void OnSceneLoaded();
    void PlaceWaiting(bool warn);

    Runtime* runtime_ = nullptr;
    std::vector<NavSurface*> surfaces_;
    std::vector<NavAgent*> waiting_;
    size_t liveAgents_ = 0;  // enabled agents
    std::vector<NavAgent*> scratch_;
};

}  // namespace engine
