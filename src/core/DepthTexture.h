#pragma once
// On a camera: asks it for a depth texture of the scene when it starts.
#include "platform/scene/Behaviour.h"

namespace engine {
class Camera;
}

class DepthTexture : public engine::Behaviour {
public:
    engine::Camera* cam = nullptr;  // the camera on the same object when left empty

    void Start() override;
};
