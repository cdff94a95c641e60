#pragma once
// Records what reaches the device, for tests. A pattern counts as playing
// until its duration has passed on Clock::Current()'s monotonic counter (the
// fixture's FakeClock advances with every frame) or until Stop.
#include <cstdint>
#include <vector>

#include "platform/services/HapticsBackend.h"
#include "platform/time/Clock.h"

namespace engine {

class RecordingHaptics final : public HapticsBackend {
public:
    std::vector<HapticPattern> played;
    int stops = 0;

protected:
    void DoPlay(const HapticPattern& p) override {
        played.push_back(p);
        endsAt_ = Clock::Current().MonotonicNanoseconds() + static_cast<std::int64_t>(p.duration * 1e9);
    }
    void DoStop() override {
        ++stops;
        endsAt_ = 0;
    }
    bool DoIsPlaying() const override { return Clock::Current().MonotonicNanoseconds() < endsAt_; }

private:
    std::int64_t endsAt_ = 0;
};

}  // namespace engine
