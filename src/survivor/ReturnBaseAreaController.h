#pragma once
// The return area under the start: once opened (when the rise is over),
// flying into it ends the run as a plain return to the base.
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Collider;
}

class ReturnBaseAreaController : public MonoSingleton<ReturnBaseAreaController> {
public:
    engine::Ref<engine::Collider> detectorCollider;
    engine::Ref<engine::GameObject> returnBaseCanvas;
    bool once = false;

    void OpenDetectorCollider();
    void OnTriggerEnter(engine::Collider& other) override;
};
