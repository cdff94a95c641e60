#pragma once
// Receives the worker's animation events: the axe's impact in the digging clip.
#include "platform/scene/Transform.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class Transform;
}

class WorkerAnimationEvents : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> sparklePoint;  // the axe tip

    void PlayAxeSparkleParticle();
    void Awake() override;
};
