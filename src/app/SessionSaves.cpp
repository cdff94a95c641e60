/*
 * Writes the global progress record through SaveManager and logs the reason, refusing while no
 * loaded record exists.
 */
#include "app/SessionSaves.h"

#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "platform/log/Log.h"

namespace om {

bool SessionSaves::Save(const char* why) {
    ::GameData* data = vantro::GlobalData::GameData();
    if (!data || !SaveManager::HasLoaded(*data)) return false;
    if (!SaveManager::SaveData(*data)) return false;
    engine::Log::Info("orbit-miners: progress saved ({})", why);
    return true;
}

}  // namespace om
