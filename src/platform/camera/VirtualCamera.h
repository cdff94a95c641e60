#pragma once
// A camera pose that a brain can make live. Several exist in a scene; the
// live one is the enabled camera of highest priority, and among equals the
// one activated (enabled) most recently. Switching happens by activating or
// deactivating camera objects; the brain blends between them.
//
// Follow: the camera keeps followOffset from its follow target, in world axes
// or in the target's own axes, with per-axis damping (seconds to close 99%
// of a gap; 0 is rigid). Look-at: it turns towards the target plus
// lookAtOffset with lookAtDamping. Without a follow target it stays where
// its transform is; without a look-at target it keeps its transform's rotation.
// The brain writes the damped pose back to the camera's transform; noise
// (a CameraNoise on the same object) only shakes the output.
#include <cstdint>

#include "platform/camera/CameraState.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace engine {

class CameraNoise;

enum class FollowBinding {
    World,        // offset in world axes
    TargetLocal,  // offset in the target's axes (rotates with it); up is the target's up
    TargetYaw,    // offset turns with the target's yaw only; up is world up
};

class VirtualCamera : public Component {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    FollowBinding binding = FollowBinding::World;
    Vec3 followOffset{0.f, 3.f, -8.f};
    Vec3 followDamping{1.f, 1.f, 1.f};
    Vec3 lookAtOffset{0.f};
    float lookAtDamping = 0.3f;
    float fieldOfView = 60.f;

    // The pose of the last update, noise included.
    const CameraState& state() const { return state_; }
    bool IsLive() const;
    std::uint64_t activationSerial() const { return serial_; }
    // Makes this camera the most recently activated among its priority.
    void MoveToTopOfPrioritySubqueue();
    // The next update snaps to the target without damping (after a teleport).
    void ResetDamping() { snap_ = true; }

    // Called by the brain once per update while this camera is live or blending.
    void UpdateCameraState(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 Up() const;
    std::uint64_t serial_ = 0;
    bool snap_ = true;
    CameraState state_;
    Ref<CameraNoise> noise_;
    bool noiseLooked_ = false;
};

}  // namespace engine
