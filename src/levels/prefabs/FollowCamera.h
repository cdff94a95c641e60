#pragma once
// The virtual-camera rigs of the levels' camera sets.
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace om::levels {

// A virtual camera that follows and looks at `follow` from `offset`, easing over
// `damping` (the look twice as fast). A world-bound rig starts at its pose, so its
// first live frame does not sweep in from the origin.
engine::GameObject* FollowCamera(const char* name, int priority, engine::Transform* follow,
                                 const engine::Vec3& offset, float damping, engine::FollowBinding binding,
                                 float fieldOfView);

}  // namespace om::levels
