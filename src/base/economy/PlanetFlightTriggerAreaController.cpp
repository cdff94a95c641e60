/*
 * Launches the rocket once the gauge is full and the needed parts are held. Start also begins a
 * short check that switches the trigger off on a planet already completed. ImageFilled sets the
 * departure going through events and managers, and a delayed call then starts the flight itself.
 */
#include "base/economy/PlanetFlightTriggerAreaController.h"

#include "base/player/BaseLevelCameraController.h"
#include "base/player/PlanetFlightManager.h"
#include "base/player/PlayerCloseComponentController.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Wait.h"

namespace {
constexpr int kRocketPartsNeeded = 3;
// The walk to the rocket before it lifts off.
constexpr float kRocketFlyDelay = 3.f;
}  // namespace

void PlanetFlightTriggerAreaController::Start() {
    HoldToFillArea::Start();
    StartRoutine(StartCheck());
}

engine::Task PlanetFlightTriggerAreaController::StartCheck() {
    // The wait is tied to the area's token; if it is cancelled, the check ends without touching
    // the trigger.
    const bool waited = co_await engine::Seconds(0.2, cts->Token());
    if (!waited) co_return;
    GameData* data = vantro::GlobalData::GameData();
    if (!data || data->ActiveLevel == LevelNames::BaseLevel_1) co_return;
    for (const SceneFirstOpenCheckerStruct& s : data->SceneFirstOpenCheckerStructs)
        if (s.LevelName == data->ActiveLevel) {
            // This planet was left behind already: no launch from here.
            if (s.IsFirstOpenedComplete) SwitchTriggerOff();
            break;
        }
}

bool PlanetFlightTriggerAreaController::CanEnter() {
    const GameData* data = vantro::GlobalData::GameData();
    // The count must match exactly, and missing game data refuses entry.
    return data && data->AwardPartCount == kRocketPartsNeeded;
}

// Disables only the trigger colliders on this object, so any solid ones keep blocking.
void PlanetFlightTriggerAreaController::SwitchTriggerOff() {
    std::vector<engine::Collider*> colliders;
    gameObject()->GetComponents<engine::Collider>(colliders);
    for (engine::Collider* c : colliders)
        if (c->isTrigger()) c->SetEnabled(false);
}

void PlanetFlightTriggerAreaController::ImageFilled() {
    if (isFilledComplete) return;
    // Set before anything else happens, so a repeated call cannot raise the events or schedule the
    // flight twice.
    isFilledComplete = true;
    SwitchTriggerOff();
    BaseLevelCameraController::Instance()->OpenCamWithIndex(2);
    EventManager::OnSetPlayerMovement.Raise(true);
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    EventManager::OnGoToTheRocket.Raise(rocketTransform.Get());
    if (auto* closer = engine::GameObject::FindObjectOfType<PlayerCloseComponentController>())
        closer->CloseComponents();
    // The flight waits 3 seconds, leaving time for the run to the rocket that the event above
    // requests.
    Invoke(&PlanetFlightTriggerAreaController::DelayRocketFly, kRocketFlyDelay);
}

void PlanetFlightTriggerAreaController::DelayRocketFly() {
    PlanetFlightManager::Instance()->PlayFlyWithRocketSequence();
}
