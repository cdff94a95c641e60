#pragma once
// The invariants a headless run (a soak) checks when it ends: money finite and
// never negative, every count non-negative, no pool ever ran dry, money
// conserved (paying into pads moves money, only earning and buying change the
// economy's total), and the save file reads back equal to the record. The log
// and the wallet are watched during the run.
#include <string>
#include <string_view>
#include <vector>

class GameData;

namespace om {

class RunInvariants {
public:
    // Starts and stops watching the log and the wallet (one watcher at a time).
    void Watch();
    void Unwatch();
    // Once per frame: the money audit starts when the record has been loaded.
    void AfterFrame(const GameData& data);
    // The broken invariants, one line each; empty when all hold. Saves the
    // record to check that the file reads back equal.
    std::vector<std::string> Check(GameData& data) const;
    // Only the record's own rules (no save, no log), for tests.
    static std::vector<std::string> CheckRecord(const GameData& data);

    int errorLines() const { return errorLines_; }
    int exhaustedPools() const { return exhaustedPools_; }

private:
    void OnTransaction(float oldMoney, float newMoney, std::string_view source);

    int errorLines_ = 0;
    int exhaustedPools_ = 0;
    bool auditing_ = false;
    double ledgerAtStart_ = 0.0;
    double earnedAndSpent_ = 0.0;  // every change of the wallet but the pay-ins
};

}  // namespace om
