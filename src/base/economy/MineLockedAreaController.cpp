/*
 * Shows the no-worker popup while the player stands at a locked mine and nobody is rescued, and
 * deactivates its own object once the open mine is active.
 */
#include "base/economy/MineLockedAreaController.h"

#include "base/economy/MineAreaManager.h"
#include "base/economy/MiningAreaInfoController.h"
#include "core/TAGS.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

void MineLockedAreaController::Start() {
    // The detector is switched on here and never off again, so both trigger handlers test the
    // rescued count themselves.
    if (MineAreaManager::RescuedWorkers() <= 0)
        if (engine::Collider* c = infoDetectorCollider.Get()) c->SetEnabled(true);
}

void MineLockedAreaController::Update() {
    engine::GameObject* open = openMine.Get();
    if (open && open->activeSelf()) gameObject()->SetActive(false);
}

void MineLockedAreaController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER) || MineAreaManager::RescuedWorkers() > 0) return;
    MiningAreaInfoController::Instance()->OpenInfo(mineAreaTransform ? mineAreaTransform.Get() : transform());
}

void MineLockedAreaController::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER) || MineAreaManager::RescuedWorkers() > 0) return;
    MiningAreaInfoController::Instance()->CloseInfo();
}
