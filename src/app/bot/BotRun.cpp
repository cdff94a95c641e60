/*
 * Prepares one run of the game driven by a bot or by a replayed record, and turns its outcome into
 * an exit code. Prepare comes first: it settles seed, scene and start time, builds the driver and
 * installs the run's own clock. AfterFrame then moves that clock on by each frame's dt and counts
 * the frame. Finish uses the count as the record's length and to report play time.
 */
#include "app/bot/BotRun.h"

#include <cstdio>
#include <random>

#include "app/AppOptions.h"
#include "app/bot/BotPlayer.h"
#include "app/bot/ReplayInput.h"
#include "platform/log/Log.h"
#include "platform/storage/Storage.h"
#include "platform/time/SystemClock.h"

namespace om {

BotRun::BotRun() = default;

// The installed clock is a member, so it has to be uninstalled before it is destroyed; a Prepare
// that failed early never installed it.
BotRun::~BotRun() {
    if (clockInstalled_) engine::Clock::Install(nullptr);
}

bool BotRun::Prepare(AppOptions& o) {
    explicitBudget_ = o.frames >= 0 || o.seconds >= 0.0;
    bandMin_ = o.bandMin;
    bandMax_ = o.bandMax;
    if (!o.dataDir.empty()) engine::Storage::SetDataDirOverride(o.dataDir);
    std::int64_t start = o.startUtcTicks;
    if (!o.replay.empty()) {
        std::string text, error;
        if (!engine::Storage::ReadText(o.replay, text, error)) {
            std::fprintf(stderr, "orbit-miners: cannot read the record %s: %s\n", o.replay.c_str(),
                         error.c_str());
            return false;
        }
        InputRecord r;
        if (!InputRecord::Parse(text, r, error)) {
            std::fprintf(stderr, "orbit-miners: %s is no usable record (%s)\n", o.replay.c_str(),
                         error.c_str());
            return false;
        }
        if (r.frames < 0)
            engine::Log::Warn("orbit-miners: the record {} has no end; it replays until its last event",
                              o.replay);
        // The record's seed and scene replace those in the caller's options, so the caller must
        // read them after Prepare. All fields are taken before r is moved away.
        o.seed = r.seed;
        o.scene = r.scene;
        start = r.startTicks;
        // With no events either, frames stays negative.
        if (r.frames < 0 && !r.entries.empty()) r.frames = r.entries.back().frame;
        replay_ = std::make_unique<ReplayInput>(std::move(r));
    }
    if (!o.bot.empty()) {
        recording_ = !o.record.empty();
        recordPath_ = o.record;
        hands_ = std::make_unique<BotHands>(recording_ ? &record_ : nullptr);
        BotOptions bo;
        bo.profile = o.bot;
        bo.seed = o.seed;
        bo.sessionSeconds = o.botSession;
        bot_ = std::make_unique<BotPlayer>(bo, *hands_);
        // A casual player comes back after a break: the clock resumes where the last session
        // ended plus the time away, so the offline gain has something to grant.
        if (start == 0 && o.bot == "casual" && bot_->log().lastUtcTicks() > 0) {
            // The break is drawn from the seed, so the same seed gives the same one, between 20
            // and 150 minutes. A draw of 1800.0 starts the clock half an hour after the last
            // session.
            std::mt19937_64 rng(o.seed * 0x9E3779B97F4A7C15ull + 99u);
            const double away = std::uniform_real_distribution<double>(20.0 * 60.0, 150.0 * 60.0)(rng);
            start = bot_->log().lastUtcTicks() +
                    static_cast<std::int64_t>(away * static_cast<double>(engine::DateTime::kTicksPerSecond));
            bot_->log().AddAway(away);
        }
    } else if (!o.record.empty()) {
        std::fprintf(stderr, "orbit-miners: --record needs --bot (the bot's input is what is recorded)\n");
        return false;
    }
    if (start == 0) start = engine::SystemClock().UtcNow().Ticks();
    clock_.Set(engine::DateTime(start, engine::DateTimeKind::Utc));
    engine::Clock::Install(&clock_);
    clockInstalled_ = true;
    // Filled in after start is resolved, so the record holds the actual start time even when it
    // came from the system clock.
    record_.seed = o.seed;
    record_.startTicks = start;
    record_.scene = o.scene;
    return true;
}

// The driver stays owned by this object; null when neither a bot nor a replay was asked for.
InputDriver* BotRun::Driver() const {
    if (bot_) return bot_.get();
    return replay_.get();
}

long long BotRun::FrameBudget(long long fallback) const {
    if (replay_) return -1;                                // the replay ends itself where the record did
    if (bot_ && !explicitBudget_) return 120LL * 60 * 60;  // two hours of play at most
    return fallback;
}

void BotRun::AfterFrame(float dt) {
    ++stepped_;
    clock_.Advance(static_cast<double>(dt));
}

int BotRun::Finish(int code) {
    if (recording_) {
        record_.frames = stepped_;
        if (!engine::Storage::WriteText(recordPath_, record_.ToText())) {
            engine::Log::Error("orbit-miners: the record {} could not be written", recordPath_);
            // A failed write turns success into 1 but keeps an earlier error code.
            code = code ? code : 1;
        }
    }
    if (!bot_) return code;
    const double at = bot_->planet2PlaySeconds();
    if (at >= 0.0)
        std::printf("bot: planet 2 reached after %.1f minutes of play\n", at / 60.0);
    else
        std::printf("bot: planet 2 not reached in %.1f minutes of play\n",
                    (bot_->log().previousPlaySeconds() + static_cast<double>(stepped_) / 60.0) / 60.0);
    if (bandMin_ >= 0.0) {
        // A band of 30 to 45 accepts 1800 to 2700 seconds, ends included; planet 2 not reached
        // gives -1 and fails.
        const bool inside = at >= 0.0 && at >= bandMin_ * 60.0 && at <= bandMax_ * 60.0;
        std::printf("bot: band %.0f..%.0f minutes: %s\n", bandMin_, bandMax_, inside ? "ok" : "FAILED");
        if (!inside) return 4;
    }
    return code;
}

}  // namespace om
