#pragma once
// A material display area: shows how much material is still required and a
// gauge of how much is in; notes when the player is inside. It takes nothing.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class Collider;
class Image;
class Text;
}  // namespace engine

class TriggerAreaController : public engine::Behaviour {
public:
    engine::Ref<engine::Text> requiredMaterialText;
    engine::Ref<engine::Image> fillImage;
    float requiredMaterial = 100.f;
    float initialRequiredMaterial = 0.f;
    bool isPlayerInside = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void UpdateUI();
};
