/*
 * Runs the agents of one surface through a Detour crowd and carries the results back to their
 * transforms. Step first takes in outside moves, changed settings and new destinations for each
 * member, then updates the crowd and records the new positions; Write later blends between the
 * last two recorded states. An agent's index names both its Detour agent and its entry in slots_,
 * while its place in members_ changes whenever another member leaves. The crowd is tied to one
 * mesh, so a new mesh needs Rebind before stepping continues.
 */
#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace engine {
namespace {

constexpr int kMaxCapacity = 4096;
// Steering less often than 10 Hz (at 50 fixed steps a second) lets agents run
// into each other between updates.
constexpr int kMaxStepInterval = 5;
// Neighbours and walls within radius x this steer an agent: 4 units, over a
// second ahead at patrol speed. The library's usual 12 costs more and moved
// patrols no better.
constexpr float kCollisionRangeScale = 8.f;
// Low priority: only what separation and collisions need (neighbours a
// diameter or so away).
constexpr float kLowCollisionRangeScale = 4.f;
constexpr float kPathOptimizationScale = 30.f;
constexpr float kSeparationWeight = 2.f;
// A new destination this close to the current one slides the path's end
// instead of planning again (chasing a moving target every frame).
constexpr float kRetargetDistance = 1.f;
// Limits the points Corners asks for, the start included, and so the size of its stack arrays.
constexpr int kMaxCorners = 64;
// An outside move smaller than this is float noise from our own write.
constexpr float kMovedEpsilonSq = 1e-8f;

// The table below has no entry for None. BuildParams subtracts one from the enum value, so Low (1)
// uses slot 0 and High (4) uses slot 3.
struct QualitySamples {
    unsigned char divs, rings, depth;
};
// Adaptive velocity sampling per quality, Low..High (crowd avoidance slots 0..3).
constexpr QualitySamples kQualities[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

bool IsPendingState(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float Dist2D(const float* a, const float* b) {
    return dtVdist2D(a, b);
}

// Compares every field BuildParams fills in, so that unchanged agents cost no update call. A
// parameter newly set there must be added here too, or changes to it won't reach the crowd.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType && a.userData == b.userData;
}

// Within range of the end of its path (the crowd's own slow-down zone).
bool NearEndOfPath(const dtCrowdAgent& ag, float range) {
    // Without corners there is no last one to index. The crowd only looks a few corners ahead, so
    // the end flag tells whether the last known corner really is the end of the path.
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0) return false;
    const int last = ag.ncorners - 1;
    return (ag.cornerFlags[last] & DT_STRAIGHTPATH_END) &&
           dtVdist2DSqr(ag.npos, &ag.cornerVerts[last * 3]) < range * range;
}

// Rejects NaN, infinities, negative values and, when asked, zero. It only ever sets the flag to
// true, so one flag can collect the outcome of several calls.
float Sane(float v, float fallback, bool& bad, bool zeroAllowed = true) {
    if (std::isfinite(v) && (v > 0.f || (zeroAllowed && v == 0.f))) return v;
    bad = true;
    return fallback;
}

}  // namespace

NavCrowd::NavCrowd(NavSurface& surface) : surface_(surface) {}

// The agents outlive the crowd, so their back pointers are cleared before it is freed.
NavCrowd::~NavCrowd() {
    for (NavAgent* a : members_) {
        a->crowd_ = nullptr;
        a->index_ = -1;
    }
    dtFreeCrowd(crowd_);
}

// Prepares the Detour crowd for the surface's present mesh. The bookkeeping is reset first, so
// after a failure the capacity is 0 and the next Join tries again. Initialising discards the
// Detour agents, which is why callers make sure that members_ is empty beforehand.
bool NavCrowd::Bind() {
    capacity_ = 0;
    boundMesh_ = nullptr;
    slots_.clear();
    dtNavMesh* mesh = surface_.mesh_.get();
    if (!mesh) return false;
    int want = surface_.maxAgents;
    if (want < 1 || want > kMaxCapacity) {
        Log::Error("navigation surface '{}': maxAgents {} is not in 1..{}; using {}",
                   surface_.gameObject()->name(), want, kMaxCapacity, std::clamp(want, 1, kMaxCapacity));
        want = std::clamp(want, 1, kMaxCapacity);
    }
    if (!crowd_) crowd_ = dtAllocCrowd();
    // The largest agent radius Detour should plan for: twice the surface's own, and at least 0.5.
    // A surface radius of 0.5 gives 1.
    const float maxRadius = std::max(surface_.agentRadius, 0.25f) * 2.f;
    if (!crowd_ || !crowd_->init(want, maxRadius, mesh)) {
        Log::Error("navigation surface '{}': no memory for a crowd of {}", surface_.gameObject()->name(),
                   want);
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        // Starts from a copy of Detour's preset, so values not set here keep the library's
        // defaults.
        dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(i);
        p.velBias = 0.5f;
        p.adaptiveDivs = kQualities[i].divs;
        p.adaptiveRings = kQualities[i].rings;
        p.adaptiveDepth = kQualities[i].depth;
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    // Filter 0 lets agents into every area. It is also what FilterFor falls back on when no filter
    // is left.
    filterMasks_[0] = 0xffff;
    filterCount_ = 1;
    slots_.assign(static_cast<size_t>(want), Slot{});
    capacity_ = want;
    boundMesh_ = mesh;
    return true;
}

// Returns the index of a filter for this mask, reusing one that already exists. Each bit admits
// one area, so a mask of 5 allows areas 0 and 2. Filters aren't given back when agents leave; the
// count starts over only in Bind.
int NavCrowd::FilterFor(int areaMask) {
    const int mask = areaMask & 0xffff;
    for (int i = 0; i < filterCount_; ++i)
        if (filterMasks_[i] == mask) return i;
    if (filterCount_ >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!warnedFilters_) {
            warnedFilters_ = true;
            Log::Warn(
                "navigation surface '{}': more than {} different area masks; extra ones walk every area",
                surface_.gameObject()->name(), DT_CROWD_MAX_QUERY_FILTER_TYPE);
        }
        return 0;
    }
    dtQueryFilter* f = crowd_->getEditableFilter(filterCount_);
    f->setIncludeFlags(static_cast<unsigned short>(mask));
    f->setExcludeFlags(0);
    filterMasks_[filterCount_] = mask;
    return filterCount_++;
}

// Translates the agent's settings into Detour's parameters. It runs on joining, on Stop and before
// each update. On joining the agent has no index yet, so every test that looks at its path checks
// the index first.
void NavCrowd::BuildParams(NavAgent& a, dtCrowdAgentParams& p) {
    bool bad = false;
    // The crowd divides by the radius (its slow-down zone), so it must be positive.
    const float radius = Sane(a.radius, 0.5f, bad, false);
    const float height = Sane(a.height, 2.f, bad, false);
    const float speed = Sane(a.speed, 0.f, bad);
    const float accel = Sane(a.acceleration, 0.f, bad);
    if (bad && !a.warnedSettings_) {
        a.warnedSettings_ = true;
        Log::Error(
            "navigation agent '{}': speed and acceleration must be finite and >= 0, radius and height > 0",
            a.gameObject()->name());
    }
    p = dtCrowdAgentParams{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = accel;
    // A zero top speed halts the agent but leaves its path alone, so it can carry on later.
    p.maxSpeed = a.stopped_ ? 0.f : speed;
    // Within the stopping distance the agent brakes with its acceleration.
    if (p.maxSpeed > 0.f && a.stoppingDistance > 0.f && a.hasDestination_ && !a.requestDirty_ &&
        a.index_ >= 0 && crowd_->getAgent(a.index_)->targetState == DT_CROWDAGENT_TARGET_VALID &&
        Remaining(a) <= a.stoppingDistance)
        p.maxSpeed = 0.f;
    const bool low = a.priority == NavPriority::Low;
    p.collisionQueryRange = radius * (low ? kLowCollisionRangeScale : kCollisionRangeScale);
    // With a radius of 0.5 the agent looks up to 15 units ahead for shortcuts along its path.
    p.pathOptimizationRange = radius * kPathOptimizationScale;
    p.separationWeight = kSeparationWeight;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    // Avoidance keeps a radius from walls although the mesh is already shrunk by
    // it, so a destination at an edge could never be reached: the final approach
    // goes without it (collisions still keep agents apart). An agent held still
    // (an alien at its attack) has no velocity to choose.
    if (!low && p.maxSpeed > 0.f && a.avoidance != NavAvoidance::None &&
        !(a.index_ >= 0 && NearEnd(a, radius * 2.f))) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.avoidance) - 1);
    }
    // Must stay ahead of any request sent for this agent, since SendRequest reads the filter from
    // the pushed parameters.
    p.queryFilterType = static_cast<unsigned char>(FilterFor(a.areaMask));
    p.userData = &a;
}

bool NavCrowd::NearEnd(const NavAgent& a, float range) const {
    return NearEndOfPath(*crowd_->getAgent(a.index_), range);
}

// The mesh height is replaced by the agent's own offset, so height rounding in the mesh doesn't
// show in the object's position.
Vec3 NavCrowd::AgentWorld(const NavAgent& a, const Vec3& ground) const {
    return frame_.ToWorld(Vec3{ground.x, a.offset_, ground.z});
}

// ---------------------------------------------------------------- membership

bool NavCrowd::Join(NavAgent& a, std::uint64_t ref, const Vec3& ground, float offset) {
    // Binds on the first join, and again when the surface has a different mesh and nobody is left
    // on the old one.
    if (boundMesh_ != surface_.mesh_.get() || capacity_ == 0) {
        if (!members_.empty()) return false;  // mid-rebind; Rebind places members itself
        if (!Bind()) return false;
    }
    dtCrowdAgentParams p;
    // Marks the agent as having no slot, which keeps BuildParams from reading a Detour agent that
    // doesn't exist yet.
    a.index_ = -1;
    BuildParams(a, p);
    const float pos[3] = {ground.x, ground.y, ground.z};
    const int idx = crowd_->addAgent(pos, &p);
    // A full crowd ends up here, before the agent is linked to it or its object moved.
    if (idx < 0) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
    if (ag->corridor.getFirstPoly() != static_cast<dtPolyRef>(ref)) {
        // addAgent searched its own box; keep the point we chose.
        ag->corridor.reset(static_cast<dtPolyRef>(ref), pos);
        dtVcopy(ag->npos, pos);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
    }
    // Remembers what was pushed, so that BeforeStep can tell when a setting has changed.
    slots_[static_cast<size_t>(idx)] = Slot{&a, p};
    a.crowd_ = this;
    a.index_ = idx;
    members_.push_back(&a);

    frame_ = surface_.Frame();
    a.offset_ = offset;
    // Both ends of the blend start at the same point; otherwise Write would slide the object in
    // from wherever it was last recorded.
    a.groundPrev_ = a.groundCur_ = Vec3{ag->npos[0], ag->npos[1], ag->npos[2]};
    Transform* t = a.transform();
    a.rotPrev_ = a.rotCur_ = t->rotation();
    // Snap onto the mesh now, so the agent is never shown off it.
    const Vec3 w = AgentWorld(a, a.groundCur_);
    t->SetPosition(w);
    a.written_ = w;
    a.writtenRot_ = a.rotCur_;
    // Read after the write above, so that Adopt doesn't take this crowd's own placement for an
    // outside move.
    a.writtenVersion_ = t->worldVersion();
    // A new Detour agent has no target, so a destination that was already set has to be sent
    // again.
    if (a.hasDestination_) a.requestDirty_ = true;
    return true;
}

// Fills the gap with the last member, so afterwards position i holds a different agent or lies
// past the end. Loops that may trigger a removal must check the position again before moving on.
// The destination is left for the caller to deal with.
void NavCrowd::Remove(size_t i) {
    NavAgent* a = members_[i];
    if (crowd_ && a->index_ >= 0) {
        crowd_->removeAgent(a->index_);
        slots_[static_cast<size_t>(a->index_)] = Slot{};
    }
    a->crowd_ = nullptr;
    a->index_ = -1;
    members_[i] = members_.back();
    members_.pop_back();
}

void NavCrowd::Leave(NavAgent& a) {
    auto it = std::find(members_.begin(), members_.end(), &a);
    if (it != members_.end()) Remove(static_cast<size_t>(it - members_.begin()));
}

// Removing from the back means no member is moved into a gap. The agents are handed to the caller
// with their destinations forgotten.
void NavCrowd::Clear(std::vector<NavAgent*>& left) {
    while (!members_.empty()) {
        NavAgent* a = members_.back();
        a->hasDestination_ = false;
        a->requestDirty_ = false;
        Remove(members_.size() - 1);
        left.push_back(a);
    }
}

// Moves the members onto the surface's new mesh. They are copied aside and members_ is emptied
// first, because Join refuses to bind while members remain and adds each agent itself. Agents that
// can't be placed again go to the caller's list without a destination.
void NavCrowd::Rebind(std::vector<NavAgent*>& left) {
    if (!crowd_ || boundMesh_ == nullptr) return;  // never had members
    scratch_.assign(members_.begin(), members_.end());
    for (NavAgent* a : scratch_) {
        a->crowd_ = nullptr;
        a->index_ = -1;
    }
    members_.clear();
    if (!Bind()) {
        for (NavAgent* a : scratch_) a->hasDestination_ = false;
        left.insert(left.end(), scratch_.begin(), scratch_.end());
        return;
    }
    const NavFrame f = surface_.Frame();
    for (NavAgent* a : scratch_) {
        // Placement starts from where the object is now, and the offset handed to Join is the old
        // one, so the agent keeps its distance off the plane.
        const Vec3 g = f.ToGround(a->transform()->position());
        Vec3 nearest;
        const std::uint64_t ref =
            surface_.NearestGround(g, NavAgent::kPlacementDistance, a->areaMask, nearest);
        if (!ref || !Join(*a, ref, nearest, a->offset_)) {
            a->hasDestination_ = false;
            a->requestDirty_ = false;
            left.push_back(a);
            continue;
        }
        if (a->hasDestination_) {
            // Polygon ids of the old mesh mean nothing now: look the destination up again.
            const std::uint64_t dref =
                surface_.NearestGround(a->targetGround_, a->destinationRange, a->areaMask, nearest);
            if (dref) {
                a->targetRef_ = dref;
                a->targetGround_ = nearest;
                a->requestDirty_ = true;
            } else {
                a->hasDestination_ = false;
                a->requestDirty_ = false;
            }
        }
    }
    scratch_.clear();
}

// ---------------------------------------------------------------- requests

void NavCrowd::Teleport(NavAgent& a, std::uint64_t ref, const Vec3& ground, float offset, bool keepPath) {
    // Moves the existing Detour agent instead of removing and adding it, so its index stays the
    // same. Everything worked out at the old place has to go: path, nearby walls, neighbours,
    // corners and velocities. Any of these left over would steer the agent by surroundings it is
    // no longer in.
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.index_);
    const float p[3] = {ground.x, ground.y, ground.z};
    ag->corridor.reset(static_cast<dtPolyRef>(ref), p);
    ag->boundary.reset();
    ag->topologyOptTime = 0.f;
    ag->targetReplanTime = 0.f;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0.f;
    dtVset(ag->dvel, 0.f, 0.f, 0.f);
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    dtVcopy(ag->npos, p);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // The old corridor is gone; a kept destination is asked for again at the next step.
    crowd_->resetMoveTarget(a.index_);
    if (!keepPath) a.hasDestination_ = false;
    a.requestDirty_ = a.hasDestination_;

    frame_ = surface_.Frame();
    a.offset_ = offset;
    // Previous and current position are set alike, so the object jumps instead of gliding across
    // the gap.
    a.groundPrev_ = a.groundCur_ = ground;
    Transform* t = a.transform();
    const Vec3 w = AgentWorld(a, ground);
    t->SetPosition(w);
    a.written_ = w;
    a.rotPrev_ = a.rotCur_ = a.writtenRot_ = t->rotation();
    a.writtenVersion_ = t->worldVersion();
}

// Zeroing the velocities halts the agent now, without waiting for an update. The caller must set
// stopped_ beforehand, because BuildParams turns that flag into the zero speed pushed here.
void NavCrowd::Stop(NavAgent& a) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.index_);
    dtVset(ag->dvel, 0.f, 0.f, 0.f);
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    Slot& slot = slots_[static_cast<size_t>(a.index_)];
    BuildParams(a, slot.pushed);
    crowd_->updateAgentParameters(a.index_, &slot.pushed);
}

void NavCrowd::ResetPath(NavAgent& a) {
    crowd_->resetMoveTarget(a.index_);
    // The crowd keeps steering toward a stale desired velocity otherwise.
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.index_);
    // Only the desired velocity is cleared. The actual one stays, so the agent slows down with its
    // acceleration where Stop would halt it dead.
    dtVset(ag->dvel, 0.f, 0.f, 0.f);
}

void NavCrowd::SendRequest(NavAgent& a) {
    a.requestDirty_ = false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.index_);
    const float target[3] = {a.targetGround_.x, a.targetGround_.y, a.targetGround_.z};
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    // Sliding needs a finished path that really ends on the target's polygon; a partial path is
    // planned again. The distance is measured from the last accepted target, so something chased
    // in steps of 0.4 units can be followed for a long way without a new plan.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() == ag->targetRef &&
        Dist2D(target, ag->targetPos) < kRetargetDistance) {
        // The slide moves along the mesh and can be held up by a wall. It counts only if the path
        // now ends within 0.001 units of the target; otherwise a full plan is requested below.
        if (ag->corridor.moveTargetPosition(target, surface_.Query(), filter) &&
            dtVdist2DSqr(ag->corridor.getTarget(), target) < 1e-6f) {
            ag->targetRef = ag->corridor.getLastPoly();
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            return;
        }
    }
    crowd_->requestMoveTarget(a.index_, static_cast<dtPolyRef>(a.targetRef_), target);
}

// A destination not yet sent counts as pending too, since the crowd's own state still describes
// the previous request.
bool NavCrowd::Pending(const NavAgent& a) const {
    if (!a.hasDestination_) return false;
    return a.requestDirty_ || IsPendingState(crowd_->getAgent(a.index_)->targetState);
}

// The two waiting states count as well, because by then Detour has given the agent a provisional
// path to follow.
bool NavCrowd::HasPath(const NavAgent& a) const {
    if (!a.hasDestination_) return false;
    const unsigned char s = crowd_->getAgent(a.index_)->targetState;
    return s == DT_CROWDAGENT_TARGET_VALID || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Adds up the known corners and, when they stop short of the end, a straight line for the rest.
// With legs of 3 and 4 units and the end 5 units past the last corner the result is 12. That last
// line ignores further bends, so on a winding path the figure can be too low and grow more exact
// as the agent advances.
float NavCrowd::Remaining(const NavAgent& a) const {
    if (!a.hasDestination_) return 0.f;
    const dtCrowdAgent* ag = crowd_->getAgent(a.index_);
    const float target[3] = {a.targetGround_.x, a.targetGround_.y, a.targetGround_.z};
    if (a.requestDirty_ || IsPendingState(ag->targetState)) return Dist2D(ag->npos, target);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.f;
    const float* end = ag->corridor.getTarget();
    if (ag->ncorners == 0) return Dist2D(ag->npos, end);
    float sum = Dist2D(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i)
        sum += Dist2D(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        sum += Dist2D(&ag->cornerVerts[(ag->ncorners - 1) * 3], end);
    return sum;
}

Vec3 NavCrowd::Velocity(const NavAgent& a) const {
    const dtCrowdAgent* ag = crowd_->getAgent(a.index_);
    // Converted as a direction, so the position of the surface's frame doesn't enter into it.
    return surface_.Frame().DirectionToWorld(Vec3{ag->vel[0], 0.f, ag->vel[2]});
}

void NavCrowd::Corners(const NavAgent& a, std::vector<Vec3>& out) const {
    const NavFrame f = surface_.Frame();
    auto world = [&](const float* g) { return f.ToWorld(Vec3{g[0], a.offset_, g[2]}); };
    const dtCrowdAgent* ag = crowd_->getAgent(a.index_);
    out.push_back(world(ag->npos));
    if (!HasPath(a) || !surface_.Query()) return;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    // Works on the whole stored path, whereas the crowd agent itself keeps only its next few
    // corners.
    surface_.Query()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                       ag->corridor.getPathCount(), verts, flags, refs, &n, kMaxCorners);
    // The first point is the agent's own position, which was already added above.
    for (int i = 1; i < n; ++i) out.push_back(world(&verts[i * 3]));
}

// ---------------------------------------------------------------- stepping

bool NavCrowd::Adopt(NavAgent& a) {
    // Tells outside changes from this crowd's own writes. An unchanged version ends the check
    // early; otherwise the rotation is taken over if it differs, and a move of more than 0.0001
    // units is passed to the navigation system. That can take the agent out of this crowd, so
    // callers must check membership before using its index.
    Transform* t = a.transform();
    if (t->worldVersion() == a.writtenVersion_) return true;
    a.writtenVersion_ = t->worldVersion();
    if (a.updateRotation) {
        const Quat r = t->rotation();
        // Setting both ends of the blend makes the agent turn on from the new facing instead of
        // swinging back to the old one.
        if (r != a.writtenRot_) a.rotPrev_ = a.rotCur_ = a.writtenRot_ = r;
    }
    const Vec3 p = t->position();
    const Vec3 d = p - a.written_;
    if (glm::dot(d, d) <= kMovedEpsilonSq) return true;
    // Someone moved the object: the agent goes where it was put.
    return surface_.system_ && surface_.system_->MoveTo(a, p, true);
}

bool NavCrowd::BeforeStep(NavAgent& a) {
    if (!Adopt(a) || a.crowd_ != this) return false;
    Slot& slot = slots_[static_cast<size_t>(a.index_)];
    dtCrowdAgentParams p;
    BuildParams(a, p);
    // Parameters go in before the request, so a changed area mask already applies when the path is
    // asked for.
    if (!SameParams(p, slot.pushed)) {
        crowd_->updateAgentParameters(a.index_, &p);
        slot.pushed = p;
    }
    if (a.requestDirty_) SendRequest(a);
    return true;
}

void NavCrowd::AfterStep(NavAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.index_);
    // The last result becomes the start of the next blend, even for an agent that stands still, so
    // that Write comes to rest on its final position.
    a.groundPrev_ = a.groundCur_;
    a.groundCur_ = Vec3{ag->npos[0], ag->npos[1], ag->npos[2]};
    if (!a.updateRotation) return;
    a.rotPrev_ = a.rotCur_;
    const Vec3 v{ag->vel[0], 0.f, ag->vel[2]};
    // Below 0.01 units per second the direction is mostly noise, so the agent keeps its facing.
    if (glm::dot(v, v) < 1e-4f) return;
    const Vec3 dir = frame_.DirectionToWorld(v / glm::length(v));
    const Quat want = math::LookRotation(dir, frame_.Normal());
    // At 120 degrees per second and a step of 0.02 seconds the turn is at most 2.4 degrees. A
    // negative speed counts as zero.
    a.rotCur_ = math::RotateTowards(a.rotCur_, want, std::max(a.angularSpeed, 0.f) * dt);
}

void NavCrowd::Step(float dt) {
    // Time gathered so far is dropped, so the crowd doesn't make up for the pause with one long
    // update.
    if (!crowd_ || members_.empty() || boundMesh_ != surface_.mesh_.get()) {
        sinceUpdate_ = 0;
        pendingDt_ = 0.f;
        return;
    }
    interval_ = std::clamp(surface_.crowdStepInterval, 1, kMaxStepInterval);
    if (interval_ != surface_.crowdStepInterval && !warnedInterval_) {
        Log::Error("navigation surface '{}': crowdStepInterval {} is not in 1..{}; using {}",
                   surface_.gameObject()->name(), surface_.crowdStepInterval, kMaxStepInterval, interval_);
        warnedInterval_ = true;
    }
    // Skipped steps hand their time to the next update, which keeps walking speed independent of
    // the interval. With an interval of 5 and steps of 0.02 seconds, the crowd updates once with
    // 0.1.
    pendingDt_ += dt;
    if (++sinceUpdate_ < interval_) return;
    dt = pendingDt_;
    sinceUpdate_ = 0;
    pendingDt_ = 0.f;
    frame_ = surface_.Frame();
    // An agent that leaves swaps the last member into its place, so only step
    // on while the slot still holds the same agent.
    for (size_t i = 0; i < members_.size();) {
        NavAgent* a = members_[i];
        BeforeStep(*a);
        if (i < members_.size() && members_[i] == a) ++i;
    }
    crowd_->update(dt, nullptr);
    for (NavAgent* a : members_) AfterStep(*a, dt);
}

// Alpha is the fraction of the current fixed step that has passed. With an interval of 2, one step
// since the last update and an alpha of 0.5, the blend stands at (1 + 0.5) / 2 = 0.75.
void NavCrowd::Write(float alpha) {
    if (members_.empty()) return;
    // Between updates the blend runs over the whole interval.
    alpha = (static_cast<float>(sinceUpdate_) + alpha) / static_cast<float>(interval_);
    frame_ = surface_.Frame();
    for (size_t i = 0; i < members_.size();) {
        NavAgent* a = members_[i];
        const bool stays = Adopt(*a);
        // The agent left and another may have taken its place, so the same position is looked at
        // again without counting up.
        if (i >= members_.size() || members_[i] != a) continue;
        ++i;
        if (!stays || a->crowd_ != this) continue;
        const Vec3 w = AgentWorld(*a, glm::mix(a->groundPrev_, a->groundCur_, alpha));
        Transform* t = a->transform();
        if (a->updateRotation) {
            const Quat q = glm::slerp(a->rotPrev_, a->rotCur_, alpha);
            // An agent at rest isn't written again, which spares its transform a needless change.
            if (w != a->written_ || q != a->writtenRot_) {
                t->SetPositionAndRotation(w, q);
                a->written_ = w;
                // Read back from the transform because Adopt compares with that value, and it may
                // differ from q by rounding.
                a->writtenRot_ = t->rotation();
            }
        } else if (w != a->written_) {
            t->SetPosition(w);
            a->written_ = w;
        }
        // Taken last, after the write, so the next Adopt reacts only to changes made by others.
        a->writtenVersion_ = t->worldVersion();
    }
}

}  // namespace engine
