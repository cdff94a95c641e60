#pragma once
// Per-frame timing of a runtime: each stepped frame's time, the share of
// every system family, and the heap allocations of the window, printed as
// the game benchmark's table.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/FrameProfiler.h"

namespace engine {
class Runtime;
}

namespace bench {

// The families a frame's time is reported in.
enum class Share {
    Scripts,
    Physics,
    Navigation,
    Animation,
    Tweens,
    UI,
    RenderPrep,
    Particles,
    Cameras,
    Input,
    Count
};
const char* ShareName(Share s);

class FrameStats {
public:
    // Attaches a profiler to the runtime for the life of this object.
    explicit FrameStats(engine::Runtime& runtime);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Steps one frame and records it (its time, what allocated). `extraNs` of
    // work outside Step (a swap) can be added to the frame by the caller.
    void Step(float dt);
    void AddToLastFrame(double us);
    // Warm-up frames are stepped (and timed) but left out of the record.
    void SetRecording(bool on) { recording_ = on; }

    size_t Frames() const { return frameUs_.size(); }
    double MedianUs() const { return Percentile(0.5); }
    double P99Us() const { return Percentile(0.99); }
    double Percentile(double q) const;
    double AllocationsPerFrame() const;
    // Total time of a family over all recorded frames, microseconds.
    double ShareUs(Share s) const;
    double TotalUs() const;
    // One line per family: its mean per frame and its share of the frame.
    void PrintShares(const std::string& title) const;

private:
    engine::Runtime& runtime_;
    engine::FrameProfiler profiler_;
    std::vector<double> frameUs_;
    // Each recorded frame's families, for the slowest frames' breakdown.
    std::vector<std::array<float, static_cast<int>(Share::Count)>> frameShares_;
    int slowFramesShown_ = 0;
    std::uint64_t allocations_ = 0;
    double shares_[static_cast<int>(Share::Count)] = {};
    bool recording_ = true;
    int traceLeft_ = 0;
};

}  // namespace bench
