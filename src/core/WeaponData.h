#pragma once
// One weapon's configuration: its stats per level and its prices. The weapon
// panel copies the row of the current level into damage, fireRate, range and
// upgradeCost (working copies that live only in memory); the survivor player
// reads those copies.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

struct WeaponUpgrades {
    float damage = 0.f;
    float fireRate = 0.f;
    float range = 0.f;
    // Price of going from this row's level to the next.
    float upgradeCost = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(WeaponUpgrades, damage), RECORD_FIELD(WeaponUpgrades, fireRate),
                               RECORD_FIELD(WeaponUpgrades, range),
                               RECORD_FIELD(WeaponUpgrades, upgradeCost));
    }
};

class WeaponData {
public:
    WeaponType weaponType = WeaponType::STAR_BLASTER;
    float damage = 0.f;
    float fireRate = 0.f;
    float range = 0.f;
    float unlockCost = 0.f;
    float upgradeCost = 0.f;
    bool isMultiple = false;
    // Row k holds the stats of level k + 1; the row count is the maximum level.
    std::vector<::WeaponUpgrades> weaponUpgrades;

    // Process-unique handle, written into the save file as "instanceID".
    std::int64_t instanceID = 0;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(WeaponData, weaponType), RECORD_FIELD(WeaponData, damage),
                               RECORD_FIELD(WeaponData, fireRate), RECORD_FIELD(WeaponData, range),
                               RECORD_FIELD(WeaponData, unlockCost), RECORD_FIELD(WeaponData, upgradeCost),
                               RECORD_FIELD(WeaponData, isMultiple),
                               RECORD_FIELD(WeaponData, weaponUpgrades));
    }
};

// The save file's handle of a weapon record: 0 for none.
std::int64_t JsonAssetId(const WeaponData* data);
// The loaded weapon record with that handle, or null (handles die with the process).
void JsonAssetResolve(std::int64_t id, WeaponData*& out);
