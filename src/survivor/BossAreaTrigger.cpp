/*
 * Turns the player's first entry into the start of the boss fight. Awake finds the trigger
 * collider and opens the wall; OnTriggerEnter then wakes the boss, shows its bar, raises the
 * sequence event and calls CloseArea, which switches camera and slides the closing pieces in.
 */
#include "survivor/BossAreaTrigger.h"

#include <algorithm>
#include <vector>

#include "core/EventManager.h"
#include "core/TAGS.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "survivor/BossPanelController.h"
#include "survivor/BossStateMachine.h"
#include "survivor/SurvivorLevelCameraController.h"
#include "ui/GameSounds.h"

using engine::Tweens;

void BossAreaTrigger::Awake() {
    std::vector<engine::Collider*> colliders;
    gameObject()->GetComponents<engine::Collider>(colliders);
    for (engine::Collider* c : colliders)
        if (c->isTrigger()) {
            // The first trigger collider on the object is taken as the entry volume; solid ones
            // are passed over.
            _collider.Reset(c);
            break;
        }
    if (engine::BoxCollider* wall = closeCollider.Get()) wall->SetEnabled(false);
    if (objectsPositions.size() < closeAreaObjects.size() ||
        objectsRotations.size() < closeAreaObjects.size())
        engine::Log::Error("BossAreaTrigger {}: {} closing pieces but {} positions and {} rotations",
                           gameObject()->name(), closeAreaObjects.size(), objectsPositions.size(),
                           objectsRotations.size());
}

void BossAreaTrigger::OnTriggerEnter(engine::Collider& other) {
    if (closed_ || !other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    BossStateMachine* boss = bossSM.Get();
    // A missing or dead boss leaves closed_ false, so the arena stays open.
    if (!boss || boss->IsDied) return;
    closed_ = true;
    // True asks for the wait before the first attack, which gives the area time to close.
    boss->Attack(true);
    if (engine::Collider* own = _collider.Get()) own->SetEnabled(false);
    BossPanelController::Instance()->ActiveBossBar(bossType);
    EventManager::onBossSequence.Raise();
    GameSounds::Play(Sfx::BossRoar);
    CloseArea();
}

void BossAreaTrigger::CloseArea() {
    SurvivorLevelCameraController::Instance()->OpenBossCamera();
    EventManager::shakeCamera.Raise(1.f, 1.f);
    if (engine::BoxCollider* wall = closeCollider.Get()) wall->SetEnabled(true);
    // Stops at the shortest list, so 5 pieces with 4 positions and 5 rotations close 4 pieces and
    // the fifth stays put.
    const std::size_t n =
        std::min({closeAreaObjects.size(), objectsPositions.size(), objectsRotations.size()});
    for (std::size_t i = 0; i < n; ++i) {
        engine::Transform* piece = closeAreaObjects[i].Get();
        if (!piece) continue;
        // Pieces start 0.05 s apart: the fourth (i = 3) waits 0.15 s and lands at 0.65 s.
        const float delay = 0.05f * static_cast<float>(i);
        Tweens::Move(piece, objectsPositions[i], 0.5f).SetEase(engine::Ease::OutCirc).SetDelay(delay);
        Tweens::Rotate(piece, objectsRotations[i], 0.5f, engine::RotateMode::Fast)
            .SetEase(engine::Ease::OutCirc)
            .SetDelay(delay);
    }
}
