#pragma once
// A seeded script of walks and pauses on the keyboard axes of the floating
// joystick: walk a random direction for a while, then stand still (long
// enough to fill a hold-to-activate area), now and then tap the screen.
// The same seed plays the same run.
#include <cstdint>
#include <random>

#include "app/InputDriver.h"
#include "platform/input/InputTypes.h"

namespace om {

class ScriptedInput final : public InputDriver {
public:
    explicit ScriptedInput(unsigned long long seed);
    void BeforeFrame(engine::Runtime& runtime, long long frame) override;
    void Release(engine::Runtime& runtime) override;

private:
    void NextSegment(engine::Runtime& runtime);
    void SetKey(engine::Runtime& runtime, int index, bool down);

    std::mt19937_64 rng_;
    long long segmentEnds_ = 0;                    // frame at which the next segment starts
    bool held_[4] = {false, false, false, false};  // W, A, S, D
    long long frame_ = 0;
    int tapFramesLeft_ = 0;
    float tapX_ = 0.f, tapY_ = 0.f;
};

}  // namespace om
