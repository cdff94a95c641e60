/*
 * Defines the player's progress as plain nested records plus the lookups over them. Each record
 * lists its members in a static Fields() tuple, and the generic JSON code works from those tuples,
 * starting at GameData. The keyed lookups compare the enum members and do not consult the text
 * beside them, except for the rescued workers, which are found by level name. EntryAt serves lists
 * addressed by position.
 */
#pragma once
// The progress record: everything the player has earned, kept as one JSON
// object in the save file. One instance per process, reached through
// vantro::GlobalData::GameData(). Fields are persisted in declaration order;
// the nested records below belong to it and share its header.
//
// Field names are the save file's keys, so several fields carry the name of
// their own type; inside these records the types are therefore spelled with a
// leading "::".
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

class WeaponData;

// Pairs a level with its own flag; GameData's isFirstOpenedComplete is a separate field whose name
// differs only in its first letter.
struct SceneFirstOpenCheckerStruct {
    ::LevelNames LevelName = ::LevelNames::BaseLevel_1;
    bool IsFirstOpenedComplete = false;

    // Needs no instance, and the tuple's order, not the struct's layout, is what the JSON code
    // sees. Leaving a member out still compiles, but that member is then neither saved nor loaded.
    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(SceneFirstOpenCheckerStruct, LevelName),
                               RECORD_FIELD(SceneFirstOpenCheckerStruct, IsFirstOpenedComplete));
    }
};

// One rocket part. FindRocketPart matches on RocketPartType, so name has no part in the search.
// The two flags are independent: setting one does not touch the other.
struct WillOpenPartSettings {
    std::string name;
    ::RocketPartType RocketPartType = ::RocketPartType::UnderPart;
    bool IsAlmostOpened = false;
    bool IsGainedPart = false;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(WillOpenPartSettings, name),
                               RECORD_FIELD(WillOpenPartSettings, RocketPartType),
                               RECORD_FIELD(WillOpenPartSettings, IsAlmostOpened),
                               RECORD_FIELD(WillOpenPartSettings, IsGainedPart));
    }
};

// One weapon's saved state. weaponType says which weapon it is, while index and level are plain
// numbers that nothing here keeps in step with it.
struct WeaponsSettings {
    std::string weaponName;
    ::WeaponType weaponType = ::WeaponType::STAR_BLASTER;
    std::int32_t index = 0;
    std::int32_t level = 0;
    // Rebound to the weapon's configuration record by the weapon panel on every start.
    WeaponData* weaponData = nullptr;
    bool isUnlocked = false;

    // weaponData has its place in the tuple like the plain values, so the JSON code has to handle
    // a pointer as well. Copying this record copies the address only.
    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(WeaponsSettings, weaponName), RECORD_FIELD(WeaponsSettings, weaponType),
            RECORD_FIELD(WeaponsSettings, index), RECORD_FIELD(WeaponsSettings, level),
            RECORD_FIELD(WeaponsSettings, weaponData), RECORD_FIELD(WeaponsSettings, isUnlocked));
    }
};

// One upgrade and its level, found through FindIncremental. Value is stored beside the level, not
// computed from it here, so changing the level leaves Value as it was.
struct GameDataPlayerIncrementalLevelStruct {
    // Inside this record the name means this string and hides the EnumName function, which would
    // have to be called with a leading "::".
    std::string EnumName;
    ::PlayerIncrementalType PlayerIncrementalType = ::PlayerIncrementalType::FUEL;
    std::int32_t PlayerIncrementalLevel = 0;
    float Value = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(GameDataPlayerIncrementalLevelStruct, EnumName),
                               RECORD_FIELD(GameDataPlayerIncrementalLevelStruct, PlayerIncrementalType),
                               RECORD_FIELD(GameDataPlayerIncrementalLevelStruct, PlayerIncrementalLevel),
                               RECORD_FIELD(GameDataPlayerIncrementalLevelStruct, Value));
    }
};

// One area within a planet's mine. The paid amount and the unlocked flag are stored separately, so
// changing one does not update the other.
struct MiningAreaControl {
    std::string Area;
    ::MiningAreaType MiningAreaType = ::MiningAreaType::AREA_1;
    bool isAreaUnlocked = false;
    float CurrentPaidValue = 0.f;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(MiningAreaControl, Area),
                               RECORD_FIELD(MiningAreaControl, MiningAreaType),
                               RECORD_FIELD(MiningAreaControl, isAreaUnlocked),
                               RECORD_FIELD(MiningAreaControl, CurrentPaidValue));
    }
};

// The mine of one planet, with its areas nested inside. FindMineSettings matches on PlanetType and
// ignores the Planet text.
struct GameDataMineSettings {
    std::string Planet;
    ::PlanetType PlanetType = ::PlanetType::PLANET_1;
    std::int32_t MiningAreaLevel = 0;
    float CurrentValue = 0.f;
    // A double counts whole pieces exactly up to 2^53, where a float stops at 2^24, or 16,777,216.
    double TotalMiningPiece = 0.0;
    std::vector<MiningAreaControl> MiningAreaControls;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(GameDataMineSettings, Planet),
                               RECORD_FIELD(GameDataMineSettings, PlanetType),
                               RECORD_FIELD(GameDataMineSettings, MiningAreaLevel),
                               RECORD_FIELD(GameDataMineSettings, CurrentValue),
                               RECORD_FIELD(GameDataMineSettings, TotalMiningPiece),
                               RECORD_FIELD(GameDataMineSettings, MiningAreaControls));
    }
};

// Holds a single list, yet it adds a level to the JSON: the mines sit under GameDataMineVariables,
// then GameDataMineSettings. Folding it into GameData would change the path at which existing
// saves keep them.
struct GameDataMineVariables {
    std::vector<::GameDataMineSettings> GameDataMineSettings;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(GameDataMineVariables, GameDataMineSettings));
    }
};

// A count per planet, kept apart from the per-worker flags in GameDataRescuedWorkersSettings;
// nothing here reconciles the two.
struct GameDataWorkersSettings {
    std::string Planet;
    ::PlanetType PlanetType = ::PlanetType::PLANET_1;
    std::int32_t NumberOfWorkersRescued = 0;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(GameDataWorkersSettings, Planet),
                               RECORD_FIELD(GameDataWorkersSettings, PlanetType),
                               RECORD_FIELD(GameDataWorkersSettings, NumberOfWorkersRescued));
    }
};

struct RescuedWorkersSaveSettings {
    std::int32_t RescueWorkerIndex = 0;
    bool IsWorkerRescued = false;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(RescuedWorkersSaveSettings, RescueWorkerIndex),
                               RECORD_FIELD(RescuedWorkersSaveSettings, IsWorkerRescued));
    }
};

// The workers of one level, found by LevelName. The key is text here, not the LevelNames
// enumeration, so it must be spelled exactly as the caller passes it.
struct GameDataRescuedWorkersSettings {
    std::string LevelName;
    std::vector<::RescuedWorkersSaveSettings> RescuedWorkersSaveSettings;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(GameDataRescuedWorkersSettings, LevelName),
                               RECORD_FIELD(GameDataRescuedWorkersSettings, RescuedWorkersSaveSettings));
    }
};

struct BossSaveData {
    ::BossType bossType = ::BossType::Boss_Fire;
    bool isDefeated = false;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(BossSaveData, bossType), RECORD_FIELD(BossSaveData, isDefeated));
    }
};

// One mission within a tutorial list. FindTutorial first picks the list by level type, then the
// mission by TutorialInfoType, so the same mission can stand in both lists without clashing.
struct TutorialSaveSettings {
    std::string MissionName;
    ::TutorialInfoType TutorialInfoType = ::TutorialInfoType::JUMP_INTO_SPACE;
    bool IsMissionComplete = false;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(TutorialSaveSettings, MissionName),
                               RECORD_FIELD(TutorialSaveSettings, TutorialInfoType),
                               RECORD_FIELD(TutorialSaveSettings, IsMissionComplete));
    }
};

struct GameDataTutorialSettings {
    std::string LevelTypeName;
    ::LevelType LevelType = ::LevelType::BASE;
    std::vector<::TutorialSaveSettings> TutorialSaveSettings;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(GameDataTutorialSettings, LevelTypeName),
                               RECORD_FIELD(GameDataTutorialSettings, LevelType),
                               RECORD_FIELD(GameDataTutorialSettings, TutorialSaveSettings));
    }
};

// Entry `index` of a list addressed by position, or null with a log line naming
// the list and the position when the list is too short.
void LogMissingEntry(std::string_view listName, std::int64_t index, std::size_t size);
// The index is signed and the size is converted to signed, so -1 is caught as below zero instead
// of turning into a huge position. In a list of 3, positions 0..2 give an entry and 3 gives null.
// The pointer goes stale when the list grows and moves its storage.
template <typename T>
T* EntryAt(std::vector<T>& list, std::int64_t index, std::string_view listName) {
    if (index >= 0 && index < static_cast<std::int64_t>(list.size()))
        return &list[static_cast<std::size_t>(index)];
    LogMissingEntry(listName, index, list.size());
    return nullptr;
}

// A new record starts on the first level and planet with empty lists and zero money; haptic is the
// one flag that starts true.
class GameData {
public:
    std::int32_t levelValue = 0;
    LevelNames ActiveLevel = LevelNames::BaseLevel_1;
    std::int32_t levelTextValue = 0;
    std::int32_t returnToBaseCount = 0;
    bool sound = false;
    bool SetNames = false;
    bool isFirstOpenedComplete = false;
    std::int32_t MeteorParts = 0;
    // Decimal text of a 64-bit binary UTC time; empty when there is none.
    std::string LastExitTime;
    WeaponType PlayerActiveWeapon = WeaponType::STAR_BLASTER;
    PlanetType ActivePlanet = PlanetType::PLANET_1;
    float highScore = 0.f;
    std::int32_t AwardPartCount = 0;
    std::vector<::SceneFirstOpenCheckerStruct> SceneFirstOpenCheckerStructs;
    std::vector<::WillOpenPartSettings> WillOpenPartSettings;
    std::vector<::WeaponsSettings> WeaponsSettings;
    std::vector<::GameDataPlayerIncrementalLevelStruct> GameDataPlayerIncrementalLevelStructs;
    ::GameDataMineVariables GameDataMineVariables;
    std::vector<::GameDataWorkersSettings> GameDataWorkersSettings;
    bool SetRescueWorkerIndex = false;
    std::vector<::GameDataRescuedWorkersSettings> GameDataRescuedWorkersSettings;
    std::vector<::BossSaveData> bossSaveData;
    bool SetTutorialLevelTypeName = false;
    // Stored on its own, not worked out from the mission flags in GameDataTutorialSettings, so it
    // stays as it is until code sets it.
    bool AreAllTutorialsComplete = false;
    std::vector<::GameDataTutorialSettings> GameDataTutorialSettings;
    bool haptic = true;
    float money = 0.f;

    // Lists the members in the order they are declared, which is what gives ToJson its key order.
    // A new member belongs at the same place in both.
    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(GameData, levelValue), RECORD_FIELD(GameData, ActiveLevel),
            RECORD_FIELD(GameData, levelTextValue), RECORD_FIELD(GameData, returnToBaseCount),
            RECORD_FIELD(GameData, sound), RECORD_FIELD(GameData, SetNames),
            RECORD_FIELD(GameData, isFirstOpenedComplete), RECORD_FIELD(GameData, MeteorParts),
            RECORD_FIELD(GameData, LastExitTime), RECORD_FIELD(GameData, PlayerActiveWeapon),
            RECORD_FIELD(GameData, ActivePlanet), RECORD_FIELD(GameData, highScore),
            RECORD_FIELD(GameData, AwardPartCount), RECORD_FIELD(GameData, SceneFirstOpenCheckerStructs),
            RECORD_FIELD(GameData, WillOpenPartSettings), RECORD_FIELD(GameData, WeaponsSettings),
            RECORD_FIELD(GameData, GameDataPlayerIncrementalLevelStructs),
            RECORD_FIELD(GameData, GameDataMineVariables), RECORD_FIELD(GameData, GameDataWorkersSettings),
            RECORD_FIELD(GameData, SetRescueWorkerIndex),
            RECORD_FIELD(GameData, GameDataRescuedWorkersSettings), RECORD_FIELD(GameData, bossSaveData),
            RECORD_FIELD(GameData, SetTutorialLevelTypeName), RECORD_FIELD(GameData, AreAllTutorialsComplete),
            RECORD_FIELD(GameData, GameDataTutorialSettings), RECORD_FIELD(GameData, haptic),
            RECORD_FIELD(GameData, money));
    }

    // The record as one compact JSON object, keys in declaration order.
    std::string ToJson() const;
    // Overwrites this record from a parsed JSON object (see RecordJson.h for the rules).
    // Returns false, changing nothing, when the node is not an object.
    bool FromJson(const JsonNode& node, std::string_view source, int* wrongTypes = nullptr);

    // --- lookups by key; null (with a log line naming the key) when the record has no entry
    ::GameDataMineSettings* FindMineSettings(::PlanetType planet);
    ::GameDataPlayerIncrementalLevelStruct* FindIncremental(::PlayerIncrementalType type);
    ::WillOpenPartSettings* FindRocketPart(::RocketPartType type);
    ::GameDataRescuedWorkersSettings* FindRescuedWorkers(std::string_view levelName);
    ::GameDataTutorialSettings* FindTutorialList(::LevelType levelType);
    ::TutorialSaveSettings* FindTutorial(::LevelType levelType, ::TutorialInfoType type);
};
