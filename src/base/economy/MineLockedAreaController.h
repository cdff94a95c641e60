#pragma once
// Over a locked mine while nobody has been rescued: walking into it shows the
// no-worker hint.
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

class MineLockedAreaController : public engine::Behaviour {
public:
    engine::Ref<engine::Collider> infoDetectorCollider;
    engine::Ref<engine::Transform> mineAreaTransform;
    // The open mine that replaces this locked look once the area is bought.
    engine::Ref<engine::GameObject> openMine;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
