#pragma once
// The opening cinematic: cuts between its cameras, fades the screen effects
// down, then opens the first real level.
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"

namespace engine {
class PostProcessVolume;
class VirtualCamera;
}  // namespace engine

class CinematicCameraController : public engine::Behaviour {
public:
    engine::Ref<engine::PostProcessVolume> post;
    std::vector<engine::Ref<engine::GameObject>> cmCams;
    std::vector<engine::Ref<engine::VirtualCamera>> virtualCameraComponents;
    float speed = 2.5f;
    float waitSpeed = 2.5f;

    void Start() override;
    engine::Task PlayCinematic();
};
