/*
 * Tracks whether the player is inside an area and shows how much material it still needs.
 */
#include "base/economy/TriggerAreaController.h"

#include "core/Extentions.h"
#include "core/Logger.h"
#include "core/TAGS.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void TriggerAreaController::Start() {
    // The starting amount is kept as the reference for the gauge, so it must be stored before the
    // first UpdateUI.
    initialRequiredMaterial = requiredMaterial;
    UpdateUI();
}

// Starting from 10 with 4 left, the gauge shows 1 - 4 / 10 = 0.6. A starting amount of zero shows
// full, which avoids dividing by zero.
void TriggerAreaController::UpdateUI() {
    if (engine::Text* text = requiredMaterialText.Get())
        text->text = Extentions::ToStringFast(requiredMaterial, "F2");
    if (engine::Image* image = fillImage.Get())
        image->fillAmount =
            initialRequiredMaterial != 0.f ? 1.f - requiredMaterial / initialRequiredMaterial : 1.f;
}

void TriggerAreaController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    Logger::Log("Trigger with player");
    isPlayerInside = true;
}

void TriggerAreaController::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    isPlayerInside = false;
}
