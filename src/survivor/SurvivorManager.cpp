/*
 * Empties LastExitTime in the shared GameData on quit; saves nothing itself.
 */
#include "survivor/SurvivorManager.h"

#include "core/GameData.h"
#include "core/GlobalData.h"

void SurvivorManager::OnApplicationQuit() {
    vantro::GlobalData::GameData()->LastExitTime.clear();
}
