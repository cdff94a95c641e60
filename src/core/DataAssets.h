#pragma once
// Data assets that level components refer to by name (weapon, worker, enemy,
// boss, mining and upgrade records): assets/config/<name>.json, loaded on
// first use and shared by every level that names the same asset. A missing
// or malformed asset is logged once and serves its record's built-in values.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ConfigAssets.h"
#include "core/GameWideState.h"

class WeaponData;

class DataAssets {
public:
    template <JsonRecord T>
    static T* Get(std::string_view name) {
        auto& cache = Cache<T>();
        for (auto& [n, asset] : cache)
            if (n == name) return asset.get();
        auto asset = std::make_unique<T>();
        ConfigAssets::LoadRecord(name, *asset);
        if constexpr (requires(T & t) { t.instanceID; }) asset->instanceID = NextInstanceID();
        T* raw = asset.get();
        cache.emplace_back(std::string(name), std::move(asset));
        return raw;
    }

    // The loaded weapon record with that handle, or null.
    static WeaponData* FindWeapon(std::int64_t instanceID);

    // Forgets every loaded data asset (tests and tools); GameWideState::UnloadAll calls it.
    static void UnloadAll();

private:
    template <typename T>
    using CacheOf = std::vector<std::pair<std::string, std::unique_ptr<T>>>;

    template <typename T>
    static CacheOf<T>& Cache() {
        static CacheOf<T>& cache = []() -> CacheOf<T>& {
            static CacheOf<T> c;
            Clearers().push_back([] { c.clear(); });
            om::GameWideState::Register(&UnloadAll);
            return c;
        }();
        return cache;
    }
    static std::vector<void (*)()>& Clearers();
    static std::int64_t NextInstanceID();
};
