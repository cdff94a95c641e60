#pragma once
// The invariants a headless run (a soak) checks when it ends: money finite and
// never negative, every count non-negative, no pool ever ran dry, and the save
// file reads back equal to the record. The log is watched during the run for
// exhausted pools and error lines.
#include <string>
#include <vector>

class GameData;

namespace om {

class RunInvariants {
public:
    // Starts and stops watching the log (one watcher at a time).
    void Watch();
    void Unwatch();
    // The broken invariants, one line each; empty when all hold. Saves the
    // record to check that the file reads back equal.
    std::vector<std::string> Check(GameData& data) const;
    // Only the record's own rules (no save, no log), for tests.
    static std::vector<std::string> CheckRecord(const GameData& data);

    int errorLines() const { return errorLines_; }
    int exhaustedPools() const { return exhaustedPools_; }

private:
    int errorLines_ = 0;
    int exhaustedPools_ = 0;
};

}  // namespace om
