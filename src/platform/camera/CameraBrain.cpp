/*
 * Picks the highest-priority virtual camera each step and writes its pose and field of view to
 * this object, blending when the choice changes. ManualUpdate compares the wanted camera with
 * live_, sets up a blend or a cut, then updates the live camera and mixes its state with
 * fromSnapshot_. output_ holds the last pose written, and it is what an interrupted blend restarts
 * from. hasOutput_ stays false until the first pose is written, so the first camera cuts in.
 */
#include "platform/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace engine {

// Maps linear progress to a weight; EaseInOut at 0.25 gives 0.0625 * 2.5 = 0.156. Cut is already
// complete at any t.
float CameraBlend::Evaluate(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    switch (style) {
        case BlendStyle::Cut:
            return 1.f;
        case BlendStyle::Linear:
            return t;
        case BlendStyle::EaseInOut:
            return t * t * (3.f - 2.f * t);
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            return 1.f - (1.f - t) * (1.f - t);
        case BlendStyle::HardIn:
            return t * t * t;
        case BlendStyle::HardOut: {
            float u = 1.f - t;
            return 1.f - u * u * u;
        }
    }
    return t;
}

void CameraBrain::OnEnable() {
    Runtime::Current()->GetOrAddSystem<CameraSystem>().Add(*this);
}

void CameraBrain::OnDisable() {
    if (auto* sys = Runtime::Current()->GetSystem<CameraSystem>()) sys->Remove(*this);
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blend_.time <= 0.f) return 1.f;
    return std::clamp(elapsed_ / blend_.time, 0.f, 1.f);
}

CameraBlend CameraBrain::LookupBlend(const VirtualCamera* from, const VirtualCamera* to) const {
    const std::string none;
    const std::string& f = from ? from->gameObject()->name() : none;
    const std::string& t = to ? to->gameObject()->name() : none;
    // Separate passes let an exact pair win over a wildcard wherever they stand in the list;
    // within a pass the earlier entry wins.
    for (const auto& c : customBlends)
        if (c.from == f && c.to == t) return c.blend;
    for (const auto& c : customBlends)
        if (c.from == "*" && c.to == t) return c.blend;
    for (const auto& c : customBlends)
        if (c.from == f && c.to == "*") return c.blend;
    return defaultBlend;
}

void CameraBrain::ManualUpdate(float dt) {
    auto* sys = Runtime::Current()->GetSystem<CameraSystem>();
    VirtualCamera* want = sys ? sys->HighestPriority() : nullptr;
    VirtualCamera* live = live_.Get();

    if (want != live) {
        CameraBlend b = LookupBlend(live, want);
        if (want && live && hasOutput_ && b.style != BlendStyle::Cut && b.time > 0.f) {
            // Blend from the outgoing camera while it keeps running; from the
            // frozen on-screen pose when it is gone or a blend was under way.
            VirtualCamera* outgoing = live;
            // If B is halfway in over A when C takes over, from_ becomes null and the half-blended
            // pose is held as the start.
            from_ = (!blending_ && outgoing && outgoing->IsActiveAndEnabled()) ? outgoing : nullptr;
            fromSnapshot_ = output_;
            blend_ = b;
            // No time is added on the step that starts a blend, so its first weight is 0 for every
            // style that can blend and the picture does not jump.
            elapsed_ = 0.f;
            blending_ = true;
        } else {
            blending_ = false;
            from_ = nullptr;
        }
        live_ = want;
        live = want;
    } else if (blending_) {
        // A negative step cannot run the blend backwards.
        elapsed_ += std::max(dt, 0.f);
    }

    if (!live) {
        // Dropping the blend here means the next camera to appear cuts in, as live_ is null by
        // then.
        blending_ = false;
        return;  // nothing drives the camera; it stays where it is
    }
    live->UpdateCameraState(dt);
    CameraState target = live->state();
    if (blending_) {
        if (VirtualCamera* f = from_.Get(); f && f->IsActiveAndEnabled()) {
            f->UpdateCameraState(dt);
            // Refreshed while the outgoing camera is active; if it is disabled or destroyed
            // mid-blend, its last pose stays as the start.
            fromSnapshot_ = f->state();
        }
        float t = blend_.time > 0.f ? elapsed_ / blend_.time : 1.f;
        // Frame times summed in float fall a hair short of whole seconds.
        if (t >= 1.f - 1e-4f) {
            blending_ = false;
            from_ = nullptr;
            output_ = target;
        } else {
            output_ = CameraState::Lerp(fromSnapshot_, target, blend_.Evaluate(t));
        }
    } else {
        output_ = target;
    }
    hasOutput_ = true;

    transform()->SetPositionAndRotation(output_.position, output_.rotation);
    if (auto* cam = gameObject()->GetComponent<Camera>()) cam->fieldOfView = output_.fieldOfView;
}

}  // namespace engine
