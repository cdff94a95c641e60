/*
 * Computes the pose of a following, aiming camera for a brain. Enabling registers the camera and
 * draws a fresh serial; each UpdateCameraState then moves the transform towards its targets and
 * publishes that pose plus noise in state_. The transform keeps the damped pose between updates,
 * so it is both the input and the output of the damping. Enabling and ResetDamping both set snap_,
 * which the next update consumes.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/CameraSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace engine {
namespace {
// Fraction of a gap closed in dt when damping closes 99% of it in `time`.
float DampFactor(float time, float dt) {
    // 4.60517 is ln 100, so dt equal to time leaves exp(-4.60517) = 0.01 of the gap. Two steps of
    // half that time leave 0.1 each, again 0.01 together, so the frame rate does not change the
    // result for a resting target.
    if (time <= 0.f || dt <= 0.f) return 1.f;
    return 1.f - std::exp(-4.60517f * dt / time);
}
}  // namespace

void VirtualCamera::OnEnable() {
    auto& sys = Runtime::Current()->GetOrAddSystem<CameraSystem>();
    serial_ = sys.NextActivationSerial();
    snap_ = true;
    sys.Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* sys = Runtime::Current()->GetSystem<CameraSystem>()) sys->Remove(*this);
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() {
    if (auto* sys = Runtime::Current()->GetSystem<CameraSystem>()) serial_ = sys->NextActivationSerial();
}

bool VirtualCamera::IsLive() const {
    auto* sys = Runtime::Current() ? Runtime::Current()->GetSystem<CameraSystem>() : nullptr;
    if (!sys) return false;
    for (Camera* c : sys->cameras())
        if (auto* b = c->gameObject()->GetComponent<CameraBrain>())
            if (b->activeVirtualCamera() == this) return true;
    return false;
}

Vec3 VirtualCamera::Up() const {
    Transform* f = follow.Get();
    if (f && binding == FollowBinding::TargetLocal) return f->up();
    return math::Up;
}

void VirtualCamera::UpdateCameraState(float dt) {
    Transform* self = transform();
    const bool snap = snap_ || dt < 0.f;
    snap_ = false;
    Vec3 pos = self->position();
    Quat rot = self->rotation();

    if (Transform* f = follow.Get()) {
        Quat frame = math::Identity;
        if (binding == FollowBinding::TargetLocal) {
            frame = f->rotation();
        } else if (binding == FollowBinding::TargetYaw) {
            // A target facing straight up or down has no horizontal part to take a yaw from, so
            // world forward stands in.
            Vec3 fwd = math::ProjectOnPlane(f->forward(), math::Up);
            frame = math::LookRotation(glm::dot(fwd, fwd) > 1e-8f ? fwd : math::Forward, math::Up);
        }
        Vec3 desired = f->position() + frame * followOffset;
        if (snap) {
            pos = desired;
        } else {
            // Damp the gap per axis in the binding's frame.
            Vec3 gap = glm::inverse(frame) * (desired - pos);
            gap.x *= DampFactor(followDamping.x, dt);
            gap.y *= DampFactor(followDamping.y, dt);
            gap.z *= DampFactor(followDamping.z, dt);
            pos += frame * gap;
        }
    }
    if (Transform* l = lookAt.Get()) {
        // Aims from the position just computed above, so the follow step has to come first.
        Vec3 dir = l->position() + lookAtOffset - pos;
        if (glm::dot(dir, dir) > 1e-10f) {
            Quat desired = math::LookRotation(dir, Up());
            rot = snap ? desired : math::Slerp(rot, desired, DampFactor(lookAtDamping, dt));
        }
    }
    self->SetPositionAndRotation(pos, rot);

    state_.position = pos;
    state_.rotation = rot;
    state_.fieldOfView = fieldOfView;
    if (!noiseLooked_) {
        noise_ = gameObject()->GetComponent<CameraNoise>();
        noiseLooked_ = true;
    }
    // Runs after the transform was written: shake stored there would become the starting point of
    // the next update's damping. The offset is turned by rot, so it acts in the camera's own axes.
    if (CameraNoise* n = noise_.Get(); n && n->enabled()) {
        if (dt > 0.f) n->Advance(dt);
        Vec3 dp, dr;
        n->Offsets(dp, dr);
        state_.position += rot * dp;
        state_.rotation = rot * math::Euler(dr);
    }
}

void VirtualCamera::OnRecycled(GameObject& root) {
    RenewWithin(follow, root);
    RenewWithin(lookAt, root);
    // noiseLooked_ stays true across lives, so the component search does not run again and this
    // handle must be renewed.
    RenewWithin(noise_, root);
}

}  // namespace engine
