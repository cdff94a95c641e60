#pragma once
// The bot's account of a playthrough: one JSON line per event of progress
// (a purchase, a rescue, a boss, a rocket part, a planet, a run's start and
// end) plus a "tick" line every so often for the money curve, appended to
// "bot_progress.jsonl" in the data directory. It only reads the record.
#include <cstdint>
#include <filesystem>
#include <string>

class GameData;

namespace om {

class ProgressLog {
public:
    static constexpr const char* kFileName = "bot_progress.jsonl";

    // Continues the file of an earlier session: play time and time away carry on from its last line.
    bool Open(const std::filesystem::path& path, const std::string& profile);
    // Writes the line(s) for whatever changed since the last look. `playSeconds` is this
    // session's game time; `scene` the active scene.
    void Observe(const ::GameData& data, double playSeconds, const std::string& scene);
    // A line the bot itself decides on ("session_start", "session_end", "planet2").
    void Mark(const ::GameData& data, double playSeconds, const std::string& scene, const std::string& event,
              const std::string& detail = {});
    void AddAway(double seconds) { awaySeconds_ += seconds; }

    double previousPlaySeconds() const { return basePlay_; }
    double awaySeconds() const { return awaySeconds_; }
    // The UTC ticks of the last line of an earlier session (0 if none).
    std::int64_t lastUtcTicks() const { return lastUtc_; }
    bool reachedPlanet2Before() const { return planet2Before_; }

private:
    struct Snapshot {
        int upgrades[4] = {0, 0, 0, 0};
        int miningLevel[2] = {0, 0};
        int areasUnlocked = 0;
        int weaponsUnlocked = 0;
        int weaponLevels = 0;
        int workers = 0;
        int bosses = 0;
        int rocketParts = 0;
        int planet = 0;
        std::string weapon;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot Take(const ::GameData& data);
    void Write(const ::GameData& data, const Snapshot& s, double playSeconds, const std::string& scene,
               const std::string& event, const std::string& detail);

    std::filesystem::path path_;
    std::string profile_;
    double basePlay_ = 0.0;
    double awaySeconds_ = 0.0;
    double lastTick_ = -1e9;
    std::int64_t lastUtc_ = 0;
    bool planet2Before_ = false;
    bool haveSnapshot_ = false;
    Snapshot last_;
    std::string lastScene_;
};

}  // namespace om
