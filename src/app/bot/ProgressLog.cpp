/*
 * Keeps a playthrough's progress as JSON lines appended to one file. Open takes the totals of the
 * last line as a base, so it has to run before anything is written. Observe boils the game data
 * down to a small snapshot, compares it with the one from the previous call and writes a line for
 * each kind of difference, while Mark writes a line on request. Both go through Write, which adds
 * this session's play time to the base.
 */
#include "app/bot/ProgressLog.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/EnumName.h"
#include "core/GameData.h"
#include "platform/log/Log.h"
#include "platform/time/DateTime.h"

namespace om {
namespace {
constexpr double kTickSeconds = 10.0;
const char* kUpgradeNames[4] = {"FUEL", "SPEED", "ARMOR", "INCOME"};
}  // namespace

bool ProgressLog::Open(const std::filesystem::path& path, const std::string& profile) {
    path_ = path;
    profile_ = profile;
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    if (!last.empty()) {
        // With exceptions switched off, a damaged line, for instance one cut short, gives a value
        // that is no object and ends in the warning below.
        const nlohmann::json j = nlohmann::json::parse(last, nullptr, false);
        if (j.is_object()) {
            basePlay_ = j.value("play", 0.0);
            awaySeconds_ = j.value("away", 0.0);
            lastUtc_ = j.value("utc", std::int64_t{0});
            planet2Before_ = j.value("planet", 1) >= 2;
        } else {
            engine::Log::Warn("bot: the last line of {} is not JSON; play time starts at 0", path.string());
        }
    }
    // Opening for append creates a missing file and leaves existing lines alone, so a path that
    // cannot be written shows up now and not at the first event.
    std::ofstream probe(path, std::ios::app);
    if (!probe) {
        engine::Log::Error("bot: cannot write the progress log {}", path.string());
        return false;
    }
    return true;
}

ProgressLog::Snapshot ProgressLog::Take(const ::GameData& data) {
    Snapshot s;
    // Matched by name and not by position; an upgrade the data does not list stays at 0.
    for (const auto& inc : data.GameDataPlayerIncrementalLevelStructs)
        for (int i = 0; i < 4; ++i)
            if (inc.EnumName == kUpgradeNames[i]) s.upgrades[i] = inc.PlayerIncrementalLevel;
    for (const auto& mine : data.GameDataMineVariables.GameDataMineSettings) {
        const int p = static_cast<int>(mine.PlanetType);
        // Only the first two planets have a level slot, but the areas of every planet are added to
        // one total.
        if (p >= 0 && p < 2) s.miningLevel[p] = mine.MiningAreaLevel;
        for (const auto& area : mine.MiningAreaControls) s.areasUnlocked += area.isAreaUnlocked ? 1 : 0;
    }
    for (const auto& w : data.WeaponsSettings) {
        s.weaponsUnlocked += w.isUnlocked ? 1 : 0;
        // Only unlocked weapons add their level. Unlocking one that stands at level 1 therefore
        // raises both the count and the level sum, and Observe writes a weapon_unlock and a
        // weapon_upgrade line.
        s.weaponLevels += w.isUnlocked ? w.level : 0;
    }
    for (const auto& w : data.GameDataWorkersSettings) s.workers += w.NumberOfWorkersRescued;
    for (const auto& b : data.bossSaveData) s.bosses += b.isDefeated ? 1 : 0;
    for (const auto& p : data.WillOpenPartSettings) s.rocketParts += p.IsGainedPart ? 1 : 0;
    s.planet = static_cast<int>(data.ActivePlanet) + 1;
    s.weapon = std::string(EnumName(data.PlayerActiveWeapon));
    return s;
}

void ProgressLog::Write(const ::GameData& data, const Snapshot& s, double playSeconds,
                        const std::string& scene, const std::string& event, const std::string& detail) {
    nlohmann::json j;
    j["profile"] = profile_;
    j["event"] = event;
    if (!detail.empty()) j["detail"] = detail;
    // Play time runs on across sessions: a base of 1200 s and 35 s in this session are written as
    // 1235.
    j["play"] = basePlay_ + playSeconds;
    j["away"] = awaySeconds_;
    j["utc"] = engine::DateTime::UtcNow().Ticks();
    j["scene"] = scene;
    j["money"] = data.money;
    j["miningLevel"] = {s.miningLevel[0], s.miningLevel[1]};
    j["areas"] = s.areasUnlocked;
    nlohmann::json up;
    for (int i = 0; i < 4; ++i) up[kUpgradeNames[i]] = s.upgrades[i];
    j["upgrades"] = up;
    j["weapon"] = s.weapon;
    j["weapons"] = s.weaponsUnlocked;
    j["weaponLevels"] = s.weaponLevels;
    j["workers"] = s.workers;
    j["bosses"] = s.bosses;
    j["rocketParts"] = s.rocketParts;
    j["planet"] = s.planet;
    j["highScore"] = data.highScore;
    // Opened and closed for every line, so each line has left the stream's buffer when the call
    // returns.
    std::ofstream out(path_, std::ios::app);
    out << j.dump() << '\n';
}

void ProgressLog::Mark(const ::GameData& data, double playSeconds, const std::string& scene,
                       const std::string& event, const std::string& detail) {
    // Leaves last_ alone, so a change that happened since the last Observe is still reported by
    // the next one.
    Write(data, Take(data), playSeconds, scene, event, detail);
}

void ProgressLog::Observe(const ::GameData& data, double playSeconds, const std::string& scene) {
    const Snapshot s = Take(data);
    // The first call has nothing to compare with and only sets the baseline; progress loaded from
    // a save is not reported as new.
    if (haveSnapshot_) {
        // One line per kind of change; several kinds in one look give several lines.
        auto diff = [&](bool changed, const char* event, const std::string& detail) {
            if (changed) Write(data, s, playSeconds, scene, event, detail);
        };
        // Counters are compared with >, so a value that drops, as after a reset, writes no line.
        // The selected weapon is the exception and reports any change.
        for (int i = 0; i < 4; ++i) diff(s.upgrades[i] > last_.upgrades[i], "upgrade", kUpgradeNames[i]);
        diff(s.miningLevel[0] > last_.miningLevel[0] || s.miningLevel[1] > last_.miningLevel[1],
             "mining_level", {});
        diff(s.areasUnlocked > last_.areasUnlocked, "area_unlock", {});
        diff(s.weaponsUnlocked > last_.weaponsUnlocked, "weapon_unlock", s.weapon);
        diff(s.weaponLevels > last_.weaponLevels, "weapon_upgrade", s.weapon);
        diff(s.weapon != last_.weapon, "weapon_select", s.weapon);
        diff(s.workers > last_.workers, "rescue", {});
        diff(s.bosses > last_.bosses, "boss", {});
        diff(s.rocketParts > last_.rocketParts, "rocket_part", {});
        diff(s.planet > last_.planet, "planet", std::to_string(s.planet));
    }
    if (scene != lastScene_) {
        // The first scene seen is only remembered.
        if (!lastScene_.empty()) Write(data, s, playSeconds, scene, "scene", scene);
        lastScene_ = scene;
    }
    // lastTick_ starts far in the past, so the first call writes a tick. Later ones count from the
    // last tick written: after one at 12.3 s the next comes at 22.3 s or later.
    if (playSeconds - lastTick_ >= kTickSeconds) {
        Write(data, s, playSeconds, scene, "tick", {});
        lastTick_ = playSeconds;
    }
    last_ = s;
    haveSnapshot_ = true;
}

}  // namespace om
