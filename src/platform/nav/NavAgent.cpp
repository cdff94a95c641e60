/*
 * Holds an agent's settings and its wanted destination, and passes the work on to the crowd it
 * belongs to. Enabling registers the agent with the navigation system; queries on an agent without
 * a crowd return zero, false or just the object's position. A destination is stored here together
 * with a dirty flag, which the crowd reads at its next step.
 */
#include "platform/nav/NavAgent.h"

#include "platform/scene/GameObject.h"

#include <cmath>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {
namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void NavAgent::OnEnable() {
    system_ = &Runtime::Current()->GetOrAddSystem<NavSystem>();
    warned_ = false;
    system_->AddAgent(*this);
}

void NavAgent::OnDisable() {
    hasDestination_ = false;
    requestDirty_ = false;
    if (system_) system_->RemoveAgent(*this);
}

NavSurface* NavAgent::currentSurface() const {
    return crowd_ ? &crowd_->Surface() : nullptr;
}

// Looks everything up before it writes any target field, so a refused target leaves the previous
// destination in force.
bool NavAgent::SetDestination(const Vec3& target) {
    if (!IsActiveAndEnabled() || !system_ || !Finite(target)) return false;
    // An agent still waiting for placement is placed right here, so a destination can be given
    // straight after enabling.
    if (!crowd_ && !system_->Place(*this, true)) return false;
    NavSurface& s = crowd_->Surface();
    const NavFrame f = s.Frame();
    Vec3 nearest;
    const std::uint64_t ref = s.NearestGround(f.ToGround(target), destinationRange, areaMask, nearest);
    if (!ref) return false;
    targetRef_ = ref;
    targetGround_ = nearest;
    destination_ = f.ToWorld(Vec3{nearest.x, offset_, nearest.z});
    hasDestination_ = true;
    requestDirty_ = true;
    return true;
}

void NavAgent::Stop() {
    stopped_ = true;
    if (crowd_) crowd_->Stop(*this);
}

void NavAgent::Resume() {
    // Clearing the flag is enough: the crowd rebuilds the parameters before its next update and
    // finds the speed differs from the zero it was given.
    stopped_ = false;
}

float NavAgent::remainingDistance() const {
    return crowd_ ? crowd_->Remaining(*this) : 0.f;
}

bool NavAgent::pathPending() const {
    return crowd_ && crowd_->Pending(*this);
}

bool NavAgent::hasPath() const {
    return crowd_ && crowd_->HasPath(*this);
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    requestDirty_ = false;
    if (crowd_) crowd_->ResetPath(*this);
}

bool NavAgent::Warp(const Vec3& position) {
    if (!IsActiveAndEnabled() || !system_) return false;
    return system_->MoveTo(*this, position, false);
}

Vec3 NavAgent::velocity() const {
    return crowd_ ? crowd_->Velocity(*this) : Vec3{0.f};
}

void NavAgent::GetCorners(std::vector<Vec3>& out) const {
    out.clear();
    if (crowd_)
        crowd_->Corners(*this, out);
    else if (Transform* t = transform())
        out.push_back(t->position());
}

void NavAgent::OnRecycled(GameObject& root) {
    RenewWithin(surface, root);
}

}  // namespace engine
