#pragma once
// A clock that moves only when told: tests and replayable headless runs.
// Advance() moves the UTC time and the monotonic counter together; Set()
// moves only the UTC time (like the user changing the system clock).
#include "platform/time/Clock.h"

namespace engine {

class FakeClock final : public Clock {
public:
    // 2024-01-01 00:00:00 UTC unless told otherwise.
    FakeClock() : now_(DateTime::FromCivil(2024, 1, 1)) {}
    explicit FakeClock(DateTime start) : now_(start.ToUniversalTime()) {}

    DateTime UtcNow() const override { return now_; }
    std::int64_t MonotonicNanoseconds() const override { return monotonicNs_; }

    void Set(DateTime utc) { now_ = utc.ToUniversalTime(); }
    void Advance(double seconds) {
        auto ticks = static_cast<std::int64_t>(seconds * static_cast<double>(DateTime::kTicksPerSecond));
        now_ = DateTime(now_.Ticks() + ticks, DateTimeKind::Utc);
        if (ticks > 0) monotonicNs_ += ticks * 100;
    }

private:
    DateTime now_;
    std::int64_t monotonicNs_ = 0;
};

}  // namespace engine
