#pragma once
// The machine's clocks: UTC from the system time, monotonic from steady_clock.
#include "platform/time/Clock.h"

namespace engine {

class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
    std::int64_t MonotonicNanoseconds() const override;
    static const SystemClock& Instance();
};

}  // namespace engine
