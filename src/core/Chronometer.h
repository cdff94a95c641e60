#pragma once
// The one process-wide stopwatch. Nothing in the game starts it; a build may,
// and ChronometerGUIText shows it on screen when the settings ask for it.
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/time/Stopwatch.h"

namespace vantro::GameToolkit {

class Chronometer {
public:
    static void Start() { stopwatch_.Start(); }
    static void Stop() { stopwatch_.Stop(); }
    // Stops and clears the elapsed time.
    static void Reset() { stopwatch_.Reset(); }
    // Clears the elapsed time and starts again.
    static void Restart() { stopwatch_.Restart(); }

    static std::chrono::nanoseconds TimeSpan() {
        return std::chrono::nanoseconds(stopwatch_.ElapsedNanoseconds());
    }
    static bool IsRunning() { return stopwatch_.IsRunning(); }
    static std::int64_t ElapsedMilliseconds() { return stopwatch_.ElapsedMilliseconds(); }
    // " 0h 1m 5s 250ms": hours (within the day), minutes, seconds and
    // milliseconds of the elapsed time, each after a space.
    static const std::string& GetTime();

private:
    static inline engine::Stopwatch stopwatch_;
    static inline std::string text_;
};

}  // namespace vantro::GameToolkit
