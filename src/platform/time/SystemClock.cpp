/*
 * Reads the machine's clocks and holds the process-wide pointer that decides which clock
 * Clock::Current() returns.
 */
#include "platform/time/SystemClock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {
std::atomic<const Clock*> g_installed{nullptr};
}

DateTime SystemClock::UtcNow() const {
    using namespace std::chrono;
    // system_clock counts from the Unix epoch (C++20); ticks are 100 ns.
    auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return DateTime(DateTime::kUnixEpochTicks + since.count(), DateTimeKind::Utc);
}

std::int64_t SystemClock::MonotonicNanoseconds() const {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

const SystemClock& SystemClock::Instance() {
    static const SystemClock clock;
    return clock;
}

const Clock& Clock::Current() {
    // Pairs with the release store in Install, so a thread that sees the new pointer also sees the
    // clock as it was set up before installing.
    const Clock* c = g_installed.load(std::memory_order_acquire);
    return c ? *c : SystemClock::Instance();
}

// Only the pointer is kept, so the clock must outlive its time as the installed one. Null brings
// back the system clock.
void Clock::Install(const Clock* clock) {
    g_installed.store(clock, std::memory_order_release);
}

}  // namespace engine
