/*
 * Loads the configuration root on first access: its record gives asset names, which fill three
 * build settings slots and the progress record. The instance owns them all and the public pointers
 * only refer into that storage, so pointers kept across Unload dangle.
 */
#include "core/GlobalData.h"

#include "core/ConfigAssets.h"
#include "core/GameWideState.h"
#include "platform/log/Log.h"

namespace vantro {

// Takes the first free slot. An empty name still uses one up and yields default settings; null
// comes only when all three are taken.
BuildSettingsData* GlobalData::LoadBuildSettings(const std::string& name) {
    for (auto& slot : buildSettingsStore_) {
        if (slot) continue;
        slot = std::make_unique<BuildSettingsData>();
        if (!name.empty()) ConfigAssets::LoadRecord(name, *slot);
        return slot.get();
    }
    return nullptr;
}

GlobalData* GlobalData::GetInstance() {
    if (instance) return instance.get();
    om::GameWideState::Register(&Unload);
    // Set before the loading below, so a nested GetInstance returns this partly filled object
    // instead of recursing.
    instance = std::make_unique<GlobalData>();
    GlobalData& g = *instance;
    References refs{"", "", "", "GameData"};
    ConfigAssets::LoadRecord(kAssetName, refs);
    g.defaultBuildSettings = g.LoadBuildSettings(refs.defaultBuildSettings);
    g.androidBuildSettings = g.LoadBuildSettings(refs.androidBuildSettings);
    g.iosBuildSettings = g.LoadBuildSettings(refs.iosBuildSettings);

    // The shipped defaults of a new game, in the save file's own format.
    g.gameDataStore_ = std::make_unique<::GameData>();
    g.gameData = g.gameDataStore_.get();
    JsonNode node;
    if (!refs.gameData.empty() && ConfigAssets::Load(refs.gameData, node) &&
        !g.gameData->FromJson(node, refs.gameData))
        engine::Log::Error(
            "Configuration asset \"{}\" does not hold a JSON object; the progress record starts empty",
            refs.gameData);
    return instance.get();
}

}  // namespace vantro
