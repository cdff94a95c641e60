#pragma once
// Shakes the virtual camera on its object on the shakeCamera event by raising
// its noise amplitude and letting it fall back to still.
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace engine {
class CameraNoise;
}

class CameraShakeController : public engine::Behaviour {
public:
    engine::Ref<engine::CameraNoise> noise;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void CameraShake(float amplitude, float timer);
};
