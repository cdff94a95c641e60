/*
 * Switches on the return trigger and its canvas, then turns the player's first entry into a
 * request to stop all control.
 */
#include "survivor/ReturnBaseAreaController.h"

#include "core/EventManager.h"
#include "core/TAGS.h"
#include "platform/physics/Collider.h"
#include "ui/InGamePanel.h"

void ReturnBaseAreaController::OpenDetectorCollider() {
    if (engine::Collider* c = detectorCollider.Get()) c->SetEnabled(true);
    if (engine::GameObject* canvas = returnBaseCanvas.Get()) canvas->SetActive(true);
}

void ReturnBaseAreaController::OnTriggerEnter(engine::Collider& other) {
    if (once || other.gameObject()->tag() != TAGS::PLAYER) return;
    // Set before raising the event, so further entries cannot end the run twice.
    once = true;
    InGamePanel::Instance()->SetJoystick(false);
    EventManager::OnStopAllPlayerControl.Raise(PlayerReturnType::JUST_RETURN);
}
