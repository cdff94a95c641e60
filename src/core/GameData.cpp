/*
 * Converts the progress record to and from JSON and finds its entries by key. Both conversions
 * hand the whole record to the generic record functions, so no field is named for them here. The
 * lookups walk a list from the front, so the first of two equal keys wins, and return a pointer
 * into the list that stays usable only until the list is resized or reassigned. A failed lookup
 * logs and returns null, which the caller must check for.
 */
#include "core/GameData.h"

#include "core/WeaponData.h"
#include "platform/log/Log.h"

void LogMissingEntry(std::string_view listName, std::int64_t index, std::size_t size) {
    engine::Log::Error("Game data: {} has no entry at position {} (it holds {}); the operation stops",
                       listName, index, size);
}

std::string GameData::ToJson() const {
    std::string out;
    // Saves regrowing the string while writing; it is not a limit on the output.
    out.reserve(8192);
    JsonWriter w(out);
    WriteJsonRecord(w, *this);
    return out;
}

bool GameData::FromJson(const JsonNode& node, std::string_view source, int* wrongTypes) {
    JsonReadContext ctx(source);
    const bool ok = ReadJsonRecord(node, *this, ctx);
    // Filled in on failure too, so the count can be read whatever the result.
    if (wrongTypes) *wrongTypes = ctx.wrongTypeCount();
    return ok;
}

namespace {
template <typename E>
void LogMissingKey(std::string_view listName, E key) {
    // A key outside its name table is logged as a number instead of an empty text.
    engine::Log::Error(
        "Game data: {} has no entry for {}; the operation stops", listName,
        EnumName(key).empty() ? std::to_string(static_cast<int>(key)) : std::string(EnumName(key)));
}
}  // namespace

::GameDataMineSettings* GameData::FindMineSettings(::PlanetType planet) {
    for (auto& e : GameDataMineVariables.GameDataMineSettings)
        if (e.PlanetType == planet) return &e;
    LogMissingKey("GameDataMineSettings", planet);
    return nullptr;
}

::GameDataPlayerIncrementalLevelStruct* GameData::FindIncremental(::PlayerIncrementalType type) {
    for (auto& e : GameDataPlayerIncrementalLevelStructs)
        if (e.PlayerIncrementalType == type) return &e;
    LogMissingKey("GameDataPlayerIncrementalLevelStructs", type);
    return nullptr;
}

::WillOpenPartSettings* GameData::FindRocketPart(::RocketPartType type) {
    for (auto& e : WillOpenPartSettings)
        if (e.RocketPartType == type) return &e;
    LogMissingKey("WillOpenPartSettings", type);
    return nullptr;
}

::GameDataRescuedWorkersSettings* GameData::FindRescuedWorkers(std::string_view levelName) {
    // Matches the whole text, case included.
    for (auto& e : GameDataRescuedWorkersSettings)
        if (e.LevelName == levelName) return &e;
    engine::Log::Error("Game data: GameDataRescuedWorkersSettings has no entry for {}; the operation stops",
                       levelName);
    return nullptr;
}

::GameDataTutorialSettings* GameData::FindTutorialList(::LevelType levelType) {
    for (auto& e : GameDataTutorialSettings)
        if (e.LevelType == levelType) return &e;
    LogMissingKey("GameDataTutorialSettings", levelType);
    return nullptr;
}

::TutorialSaveSettings* GameData::FindTutorial(::LevelType levelType, ::TutorialInfoType type) {
    ::GameDataTutorialSettings* list = FindTutorialList(levelType);
    // FindTutorialList has already logged the missing list, so no second line is written.
    if (!list) return nullptr;
    for (auto& e : list->TutorialSaveSettings)
        if (e.TutorialInfoType == type) return &e;
    LogMissingKey(levelType == ::LevelType::BASE ? "the BASE tutorial list" : "the SURVIVOR tutorial list",
                  type);
    return nullptr;
}
