#pragma once
// A world-space label that always faces the main camera, upright on screen,
// and reads how many rocket parts are still to win.
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/Task.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine

class LookAtToCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Text> infoText;
    engine::Camera* cam = nullptr;
    engine::CancellationTokenSource cts;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // Turns the object to face the camera (also called every frame by the follow routine).
    void FaceCamera();

private:
    engine::Task Follow(engine::CancellationToken token);
};
