#pragma once
// Plays a recorded run back: every recorded event is pushed at its frame,
// through the same hands the bot used, and the run ends where the record did.
#include "app/InputDriver.h"
#include "app/bot/BotHands.h"
#include "app/bot/InputRecord.h"

namespace om {

class ReplayInput final : public InputDriver {
public:
    explicit ReplayInput(InputRecord record) : record_(std::move(record)) {}
    void BeforeFrame(engine::Runtime& runtime, long long frame) override;
    void Release(engine::Runtime& runtime) override;
    bool Finished() const override { return record_.frames >= 0 && frame_ >= record_.frames; }

private:
    InputRecord record_;
    BotHands hands_;
    std::size_t next_ = 0;
    long long frame_ = 0;
};

}  // namespace om
