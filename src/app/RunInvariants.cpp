/*
 * Audits a run from three sources: the log, the wallet's transactions and the record. Watch resets
 * the counters and hooks the log sink and the money event, AfterFrame takes the opening balance
 * once the record is loaded, and OnTransaction adds up what was earned and spent. Check then
 * compares the balance, applies CheckRecord and does a save round trip. Watch must come before the
 * frames and Unwatch after them, with the object staying at one address in between, since both
 * hooks hold a pointer to it.
 */
#include "app/RunInvariants.h"

#include <fmt/format.h>

#include <cmath>

#include "core/GameData.h"
#include "core/Money.h"
#include "core/SaveManager.h"
#include "levels/EconomyLedger.h"
#include "platform/log/Log.h"
#include "platform/storage/Storage.h"

namespace om {
namespace {

// Collects one line per broken rule instead of stopping at the first. Amount tests for finiteness
// first, because NaN compares false with everything and would pass the negative test.
struct Checker {
    std::vector<std::string>& out;
    void Count(const std::string& what, long long v) {
        if (v < 0) out.push_back(fmt::format("{} is negative ({})", what, v));
    }
    void Amount(const std::string& what, double v) {
        if (!std::isfinite(v))
            out.push_back(fmt::format("{} is not finite ({})", what, v));
        else if (v < 0.0)
            out.push_back(fmt::format("{} is negative ({})", what, v));
    }
};

}  // namespace

// Paying into a pad moves money from the wallet into the pad: the ledger's sum stays.
constexpr std::string_view kPayInSource = "mining_area_upgrade_money";

void RunInvariants::Watch() {
    errorLines_ = exhaustedPools_ = 0;
    auditing_ = false;
    earnedAndSpent_ = 0.0;
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) ++errorLines_;
        if (line.find("has no object left") != std::string_view::npos) ++exhaustedPools_;
    });
    vantro::MoneyKit::Money::OnTransaction.Add(this, &RunInvariants::OnTransaction);
}

void RunInvariants::Unwatch() {
    engine::Log::SetSink(nullptr);
    // Remove has to name the same object and method that Watch added.
    vantro::MoneyKit::Money::OnTransaction.Remove(this, &RunInvariants::OnTransaction);
}

void RunInvariants::AfterFrame(const GameData& data) {
    // The opening balance is taken once, on the first frame that finds the record loaded. Earlier
    // wallet changes are not added up, as this total already contains them.
    if (auditing_ || !SaveManager::HasLoaded(data)) return;
    auditing_ = true;
    ledgerAtStart_ = EconomyLedger::Total(data);
}

void RunInvariants::OnTransaction(float oldMoney, float newMoney, std::string_view source) {
    // The subtraction is done in double, so summing many small changes does not add float rounding
    // of its own.
    if (auditing_ && source != kPayInSource)
        earnedAndSpent_ += static_cast<double>(newMoney) - static_cast<double>(oldMoney);
}

// Reads the record only, so it works without Watch. Entries are reported by index, which lets a
// failure line point at the exact slot.
std::vector<std::string> RunInvariants::CheckRecord(const GameData& g) {
    std::vector<std::string> out;
    Checker c{out};
    c.Amount("money", g.money);
    c.Amount("highScore", g.highScore);
    c.Count("levelTextValue", g.levelTextValue);
    c.Count("levelValue", g.levelValue);
    c.Count("returnToBaseCount", g.returnToBaseCount);
    c.Count("MeteorParts", g.MeteorParts);
    c.Count("AwardPartCount", g.AwardPartCount);
    if (g.AwardPartCount > static_cast<long long>(g.WillOpenPartSettings.size()))
        out.push_back(fmt::format("AwardPartCount {} is above the {} rocket parts", g.AwardPartCount,
                                  g.WillOpenPartSettings.size()));
    for (std::size_t i = 0; i < g.WeaponsSettings.size(); ++i)
        c.Count(fmt::format("WeaponsSettings[{}].level", i), g.WeaponsSettings[i].level);
    for (std::size_t i = 0; i < g.GameDataPlayerIncrementalLevelStructs.size(); ++i) {
        const auto& e = g.GameDataPlayerIncrementalLevelStructs[i];
        c.Count(fmt::format("GameDataPlayerIncrementalLevelStructs[{}].PlayerIncrementalLevel", i),
                e.PlayerIncrementalLevel);
        c.Amount(fmt::format("GameDataPlayerIncrementalLevelStructs[{}].Value", i), e.Value);
    }
    const auto& mines = g.GameDataMineVariables.GameDataMineSettings;
    for (std::size_t i = 0; i < mines.size(); ++i) {
        const std::string at = fmt::format("GameDataMineSettings[{}]", i);
        c.Count(at + ".MiningAreaLevel", mines[i].MiningAreaLevel);
        c.Amount(at + ".CurrentValue", mines[i].CurrentValue);
        c.Amount(at + ".TotalMiningPiece", mines[i].TotalMiningPiece);
        for (std::size_t j = 0; j < mines[i].MiningAreaControls.size(); ++j)
            c.Amount(fmt::format("{}.MiningAreaControls[{}].CurrentPaidValue", at, j),
                     mines[i].MiningAreaControls[j].CurrentPaidValue);
    }
    for (std::size_t i = 0; i < g.GameDataWorkersSettings.size(); ++i)
        c.Count(fmt::format("GameDataWorkersSettings[{}].NumberOfWorkersRescued", i),
                g.GameDataWorkersSettings[i].NumberOfWorkersRescued);
    return out;
}

std::vector<std::string> RunInvariants::Check(GameData& data) const {
    std::vector<std::string> out = CheckRecord(data);
    if (exhaustedPools_ > 0)
        out.push_back(fmt::format("a pool ran out of objects {} time(s)", exhaustedPools_));
    if (auditing_) {
        const double now = EconomyLedger::Total(data);
        const double expected = ledgerAtStart_ + earnedAndSpent_;
        // The wallet is a float: allow its rounding over the amounts involved.
        const double tolerance = 0.01 + 1e-6 * (std::abs(now) + std::abs(expected));
        // Written as a negated <= so that a NaN on either side is reported too. With 10000 on both
        // sides the tolerance is 0.01 + 0.02 = 0.03.
        if (!(std::abs(now - expected) <= tolerance))
            out.push_back(fmt::format("money not conserved: the economy holds {:.2f}, expected {:.2f} "
                                      "(start {:.2f}, earned and spent {:+.2f})",
                                      now, expected, ledgerAtStart_, earnedAndSpent_));
    }
    // Without a fresh save the file would be an older one, so the read-back is skipped when saving
    // fails.
    if (!SaveManager::SaveData(data)) {
        out.push_back("the record could not be saved");
        return out;
    }
    std::string text, error, why;
    // The file is read into a separate record and both are compared as JSON, so the live record is
    // not replaced by the test.
    GameData back;
    if (!engine::Storage::ReadText(SaveManager::SavePath(), text, error))
        out.push_back("the save file could not be read back: " + error);
    else if (!SaveManager::ReadFromText(text, back, "soak", why))
        out.push_back("the save file does not read back: " + why);
    else if (back.ToJson() != data.ToJson())
        out.push_back("the save file reads back different from the record");
    return out;
}

}  // namespace om
