/*
 * Keeps a banked total and, while running, adds the span since the last start, so repeated start
 * and stop pairs add up and stopped time is left out.
 */
#include "platform/time/Stopwatch.h"

#include "platform/time/Clock.h"

namespace engine {

static std::int64_t Now() {
    return Clock::Current().MonotonicNanoseconds();
}

void Stopwatch::Start() {
    if (running_) return;
    startedAt_ = Now();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    // Must run before running_ is cleared: a stopped watch reports only the banked total, so the
    // current span would be lost.
    accumulated_ = ElapsedNanoseconds();
    running_ = false;
}

void Stopwatch::Reset() {
    accumulated_ = 0;
    running_ = false;
}

void Stopwatch::Restart() {
    accumulated_ = 0;
    startedAt_ = Now();
    running_ = true;
}

std::int64_t Stopwatch::ElapsedNanoseconds() const {
    if (!running_) return accumulated_;
    std::int64_t d = Now() - startedAt_;
    // A clock swapped while running (tests) must not make time run backwards.
    return accumulated_ + (d > 0 ? d : 0);
}

}  // namespace engine
