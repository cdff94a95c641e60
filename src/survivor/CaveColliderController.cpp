/*
 * Passes this volume's bossType to the meter panel whenever the player enters, and ignores other
 * tags.
 */
#include "survivor/CaveColliderController.h"

#include "core/TAGS.h"
#include "platform/physics/Collider.h"
#include "survivor/MeterPanelController.h"

void CaveColliderController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->tag() != TAGS::PLAYER) return;
    MeterPanelController::Instance()->SetBossMeter(bossType);
}
