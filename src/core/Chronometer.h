#pragma once
// The one process-wide stopwatch. Nothing in the game starts it; a build may,
// and ChronometerGUIText shows it on screen when the settings ask for it.
#include <chrono>
#include <cstdint>
#include <string>

namespace vantro::GameToolkit {

class Chronometer {
public:
    using Clock = std::chrono::steady_clock;

    static void Start();
    static void Stop();
    // Stops and clears the elapsed time.
    static void Reset();
    // Clears the elapsed time and starts again.
    static void Restart();

    static Clock::duration TimeSpan();
    static bool IsRunning() { return running_; }
    static std::int64_t ElapsedMilliseconds();
    // " 0h 1m 5s 250ms": hours (within the day), minutes, seconds and
    // milliseconds of the elapsed time, each after a space.
    static const std::string& GetTime();

    // Tests replace the clock to get exact durations.
    static inline Clock::time_point (*now)() = &Clock::now;

private:
    static inline bool running_ = false;
    static inline Clock::time_point startedAt_{};
    static inline Clock::duration banked_{};
    static inline std::string text_;
};

}  // namespace vantro::GameToolkit
