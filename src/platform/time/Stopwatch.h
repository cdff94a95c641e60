#pragma once
// Measures elapsed real time on Clock::Current()'s monotonic counter (so a
// FakeClock drives it in tests). Starts stopped at zero.
#include <cstdint>

namespace engine {

class Stopwatch {
public:
    static Stopwatch StartNew() {
        Stopwatch s;
        s.Start();
        return s;
    }
    // Starting a running stopwatch, or stopping a stopped one, does nothing.
    void Start();
    void Stop();
    // Stops and clears.
    void Reset();
    // Clears and starts.
    void Restart();
    bool IsRunning() const { return running_; }

    std::int64_t ElapsedNanoseconds() const;
    std::int64_t ElapsedMilliseconds() const { return ElapsedNanoseconds() / 1'000'000; }
    double ElapsedSeconds() const { return static_cast<double>(ElapsedNanoseconds()) * 1e-9; }

private:
    std::int64_t accumulated_ = 0;
    std::int64_t startedAt_ = 0;
    bool running_ = false;
};

}  // namespace engine
