/*
 * Keeps what the typed caches share: the list of functions that empty them and the handle counter.
 * It also turns a weapon pointer into its handle for JSON and finds the weapon again among those
 * loaded.
 */
#include "core/DataAssets.h"

#include "core/WeaponData.h"

std::vector<void (*)()>& DataAssets::Clearers() {
    // Built on first use, so the list exists before the first cache adds its clearer.
    static std::vector<void (*)()> clearers;
    return clearers;
}

std::int64_t DataAssets::NextInstanceID() {
    // Never 0, which the save file uses for "no record".
    static std::int64_t next = 0;
    // UnloadAll does not reset the counter, so a handle from before it cannot match an asset
    // loaded afterwards.
    return ++next;
}

void DataAssets::UnloadAll() {
    for (auto clear : Clearers()) clear();
}

WeaponData* DataAssets::FindWeapon(std::int64_t instanceID) {
    if (instanceID == 0) return nullptr;
    for (auto& [name, asset] : Cache<WeaponData>())
        if (asset->instanceID == instanceID) return asset.get();
    return nullptr;
}

std::int64_t JsonAssetId(const WeaponData* data) {
    return data ? data->instanceID : 0;
}

void JsonAssetResolve(std::int64_t id, WeaponData*& out) {
    out = DataAssets::FindWeapon(id);
}
