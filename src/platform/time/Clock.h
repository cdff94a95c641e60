#pragma once
// The wall clock (UTC) and a monotonic counter behind one interface, so tests
// and headless runs can install a FakeClock. Clock::Current() is the installed
// clock, else the machine's (SystemClock).
#include <cstdint>

#include "platform/time/DateTime.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime UtcNow() const = 0;
    // Nanoseconds on a clock that never goes back (stopwatches).
    virtual std::int64_t MonotonicNanoseconds() const = 0;

    static const Clock& Current();
    // The clock must outlive its installation; nullptr restores the system clock.
    static void Install(const Clock* clock);
};

}  // namespace engine
