/*
 * Makes one object with a virtual camera that both follows and looks at the same transform, then
 * returns it to the caller.
 */
#include "levels/prefabs/FollowCamera.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace om::levels {

engine::GameObject* FollowCamera(const char* name, int priority, engine::Transform* follow,
                                 const engine::Vec3& offset, float damping, engine::FollowBinding binding,
                                 float fieldOfView) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* vc = go->AddComponent<engine::VirtualCamera>();
    vc->priority = priority;
    vc->follow.Reset(follow);
    vc->lookAt.Reset(follow);
    vc->binding = binding;
    vc->followOffset = offset;
    vc->followDamping = engine::Vec3(damping);
    vc->lookAtDamping = damping * 0.5f;
    vc->fieldOfView = fieldOfView;
    // A world-bound offset adds straight onto the target's position; with another binding, or a
    // null target, the object keeps its creation pose.
    if (follow && binding == engine::FollowBinding::World)
        go->transform()->SetPosition(follow->position() + offset);
    return go;
}

}  // namespace om::levels
