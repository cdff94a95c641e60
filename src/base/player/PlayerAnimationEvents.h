#pragma once
// Foot-step smoke, called by the walk clip's events.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class Transform;
}

class PlayerAnimationEvents : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> playerMeshTransform;

    void Awake() override;
    void PlayFootStepSmokeParticle();
};
