/*
 * Keeps the enabled surfaces and the agents still waiting for a place, and moves agents from that
 * queue into the surfaces' crowds. FindSpot picks the nearest mesh point over the surfaces a
 * placement may use; JoinAt then enters that surface's crowd and takes the agent off the queue. A
 * fixed step bakes dirty surfaces, then places waiting agents, then steps the crowds, so an agent
 * placed in a step is already steered in it. Late update only writes blended transforms.
 */
#include "platform/nav/NavSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavSurface.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace engine {

NavSystem::NavSystem() : runtime_(Runtime::Current()) {
    // The listener captures this, so the destructor removes it by the same key; a level load after
    // that would otherwise call into a destroyed system.
    if (runtime_)
        runtime_->Scenes().AddSceneLoadedListener([this](Scene&, LoadSceneMode) { OnSceneLoaded(); }, this);
}

NavSystem::~NavSystem() {
    if (runtime_) runtime_->Scenes().RemoveSceneLoadedListeners(this);
}

// ---------------------------------------------------------------- registry

void NavSystem::AddSurface(NavSurface& surface) {
    // A surface listed twice would have its crowd stepped twice per fixed step.
    if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end())
        surfaces_.push_back(&surface);
}

void NavSystem::RemoveSurface(NavSurface& surface) {
    std::erase(surfaces_, &surface);
}

void NavSystem::AddAgent(NavAgent& agent) {
    // Room for every enabled agent to wait at once: one pushed off the mesh
    // mid-play then queues without growing the list.
    ++liveAgents_;
    // Asking for at least double keeps reallocations rare while agents are enabled one by one: at
    // capacity 8, the ninth agent reserves 16.
    if (waiting_.capacity() < liveAgents_) waiting_.reserve(std::max(liveAgents_, 2 * waiting_.capacity()));
    if (agent.crowd_) return;
    // No distance warning yet, as the agent's surface may be enabled after it; the next fixed step
    // tries again with warnings on.
    if (!Place(agent, false)) Requeue(agent);
}

void NavSystem::RemoveAgent(NavAgent& agent) {
    if (liveAgents_ > 0) --liveAgents_;
    if (agent.crowd_) agent.crowd_->Leave(agent);
    Unqueue(agent);
}

void NavSystem::Requeue(NavAgent& agent) {
    // Keeps an agent in the queue at most once, and out of it while it has a crowd or is disabled.
    if (agent.queued_ || agent.crowd_ || !agent.IsActiveAndEnabled()) return;
    // Warnings stay once per life (reset when the agent is enabled): an agent
    // pushed off the mesh again and again must not log every time.
    agent.queued_ = true;
    waiting_.push_back(&agent);
}

void NavSystem::Requeue(std::vector<NavAgent*>& agents) {
    for (NavAgent* a : agents) Requeue(*a);
    agents.clear();
}

void NavSystem::Unqueue(NavAgent& agent) {
    if (!agent.queued_) return;
    agent.queued_ = false;
    std::erase(waiting_, &agent);
}

// ---------------------------------------------------------------- placement

bool NavSystem::FindSpot(const NavAgent& agent, const Vec3& world, Spot& spot) {
    // Comparisons with NaN are false, so a NaN distance would slip past the d > best test below
    // and be taken as a spot.
    if (!std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z)) return false;
    NavSurface* only = agent.surface.Get();
    float best = NavAgent::kPlacementDistance;
    bool found = false;
    for (NavSurface* s : surfaces_) {
        if ((only && s != only) || !s->EnsureBaked()) continue;
        const Vec3 g = s->Frame().ToGround(world);
        Vec3 nearest;
        const std::uint64_t ref = s->NearestGround(g, NavAgent::kPlacementDistance, agent.areaMask, nearest);
        if (!ref) continue;
        // NearestGround limits the distance along the plane only; this adds the height off it. A
        // point 3 away along the plane and 4 above it counts as 5.
        const float d = glm::length(Vec3{g.x - nearest.x, g.y, g.z - nearest.z});
        // A point exactly at the limit still counts, and of two equally near surfaces the later
        // one wins.
        if (d > best) continue;
        best = d;
        found = true;
        spot = Spot{s, ref, nearest, g.y};
    }
    return found;
}

bool NavSystem::JoinAt(NavAgent& agent, const Spot& spot) {
    if (!spot.surface->Crowd().Join(agent, spot.ref, spot.ground, spot.offset)) {
        // One flag covers all three placement warnings, so whichever is logged first silences the
        // others.
        if (!agent.warned_) {
            agent.warned_ = true;
            Log::Warn(
                "navigation agent '{}': the crowd of surface '{}' is full ({} agents); it stays off the mesh",
                agent.gameObject()->name(), spot.surface->gameObject()->name(),
                spot.surface->Crowd().Capacity());
        }
        return false;
    }
    // PlaceWaiting relies on this removal to see that the agent was placed.
    Unqueue(agent);
    return true;
}

bool NavSystem::Place(NavAgent& agent, bool warn) {
    if (agent.crowd_) return true;
    Spot spot;
    if (FindSpot(agent, agent.transform()->position(), spot)) return JoinAt(agent, spot);
    if (warn && !agent.warned_) {
        agent.warned_ = true;
        Log::Warn(
            "navigation agent '{}' is farther than {} from every navigation surface; it stays where it is",
            agent.gameObject()->name(), NavAgent::kPlacementDistance);
    }
    return false;
}

bool NavSystem::MoveTo(NavAgent& agent, const Vec3& world, bool keepPath) {
    Spot spot;
    if (!FindSpot(agent, world, spot)) {
        if (!keepPath) return false;
        // Requeue ignores an agent that still has a crowd, so leaving must come first.
        if (agent.crowd_) agent.crowd_->Leave(agent);
        agent.hasDestination_ = false;
        agent.requestDirty_ = false;
        Requeue(agent);
        if (!agent.warned_) {
            agent.warned_ = true;
            Log::Warn("navigation agent '{}' was moved off the navigation mesh; it waits there",
                      agent.gameObject()->name());
        }
        return false;
    }
    // Only a move within the same surface can keep the path; going to another surface drops the
    // destination even with keepPath.
    if (agent.crowd_ && &agent.crowd_->Surface() == spot.surface) {
        agent.crowd_->Teleport(agent, spot.ref, spot.ground, spot.offset, keepPath);
        return true;
    }
    if (agent.crowd_) agent.crowd_->Leave(agent);
    agent.hasDestination_ = false;
    agent.requestDirty_ = false;
    if (JoinAt(agent, spot)) return true;
    // The old crowd is already left, so when the new one is full the agent has to queue or nothing
    // would try to place it again.
    Requeue(agent);
    return false;
}

void NavSystem::PlaceWaiting(bool warn) {
    // A placed agent is erased from the list, which slides the next one into slot i, so i advances
    // only past agents that stayed. With A, B, C waiting and A placed, B is next at slot 0; had A
    // failed, i would go to 1.
    for (size_t i = 0; i < waiting_.size();) {
        NavAgent* a = waiting_[i];
        Place(*a, warn);
        if (i < waiting_.size() && waiting_[i] == a) ++i;
    }
}

// ---------------------------------------------------------------- frame

void NavSystem::OnSceneLoaded() {
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        NavSurface* s = surfaces_[i];
        // The hash catches shapes or settings edited without MarkDirty; fixed steps look at the
        // flag alone.
        if (s->dirty_ || s->InputHash() != s->bakedHash_) s->Bake();
    }
    PlaceWaiting(false);
}

void NavSystem::OnFixedStep(float fixedDt) {
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (surfaces_[i]->dirty_) surfaces_[i]->Bake();
    if (!waiting_.empty()) PlaceWaiting(true);
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (NavCrowd* c = surfaces_[i]->crowd_.get()) c->Step(fixedDt);
}

void NavSystem::OnLateUpdate(float) {
    float alpha = 1.f;
    if (runtime_) {
        const TimeState& t = runtime_->TimeData();
        // The share of a step that has built up since the last one: 0.005 s of a 0.02 s step gives
        // 0.25. Without a runtime or a positive step length, alpha stays 1 and nothing is divided
        // by zero.
        if (t.fixedDeltaTime > 0.f)
            alpha = std::clamp(static_cast<float>(t.fixedAccumulator / t.fixedDeltaTime), 0.f, 1.f);
    }
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (NavCrowd* c = surfaces_[i]->crowd_.get()) c->Write(alpha);
}

bool NavSystem::SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
    hit = NavMeshHit{};
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        NavMeshHit h;
        // The first answer is taken at any distance, later ones only when strictly nearer, so a
        // tie stays with the earlier surface.
        if (surfaces_[i]->SamplePosition(point, maxDistance, areaMask, h) &&
            (!hit.hit || h.distance < hit.distance))
            hit = h;
    }
    return hit.hit;
}

}  // namespace engine
