/*
 * Looks up a rocket by index and starts its fly sequence as a routine on the rocket itself, not on
 * this manager.
 */
#include "base/player/RocketManager.h"

#include "base/player/RocketController.h"
#include "platform/log/Log.h"

void RocketManager::FlySelectedRocket(int index) {
    // An index out of range and an emptied reference both become null, so one check covers both.
    RocketController* rocket = index >= 0 && index < static_cast<int>(rocketControllers.size())
                                   ? rocketControllers[static_cast<size_t>(index)].Get()
                                   : nullptr;
    if (!rocket) {
        engine::Log::Error("RocketManager: no rocket at index {} (has {})", index, rocketControllers.size());
        return;
    }
    rocket->StartRoutine(rocket->StartFlySequence());
}
