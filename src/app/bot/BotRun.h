#pragma once
// The pieces of a headless run that plays by itself or replays: its clock
// (the real UTC time read once, or a record's start, then moved by game time),
// the bot or the replay that drives the input, the record written at the end,
// and the bot's verdict on when planet 2 was reached.
#include <memory>
#include <string>

#include "app/bot/BotHands.h"
#include "app/bot/InputRecord.h"
#include "platform/time/FakeClock.h"

namespace om {

struct AppOptions;
class BotPlayer;
class InputDriver;
class ReplayInput;

class BotRun {
public:
    BotRun();
    ~BotRun();
    BotRun(const BotRun&) = delete;
    BotRun& operator=(const BotRun&) = delete;

    // Installs the clock and builds the driver the options ask for. A replay takes its seed,
    // scene and clock start from the record (written into `o`). False, with a line on stderr,
    // when a record cannot be read.
    bool Prepare(AppOptions& o);
    // The bot or the replay; null when neither was asked for.
    InputDriver* Driver() const;
    // Frames to run: the record's length for a replay, a long session for a bot without a budget.
    long long FrameBudget(long long fallback) const;
    void AfterFrame(float dt);
    // Writes the record, prints the bot's summary and applies the planet 2 band to the exit code.
    int Finish(int code);

private:
    engine::FakeClock clock_;
    bool clockInstalled_ = false;
    InputRecord record_;
    bool recording_ = false;
    std::string recordPath_;
    std::unique_ptr<BotHands> hands_;
    std::unique_ptr<BotPlayer> bot_;
    std::unique_ptr<ReplayInput> replay_;
    long long stepped_ = 0;
    bool explicitBudget_ = false;
    double bandMin_ = -1.0, bandMax_ = -1.0;
};

}  // namespace om
