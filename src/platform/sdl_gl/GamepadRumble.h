#pragma once
// The haptics device on desktop: patterns play as rumble on the game controller
// the SDL input backend has open. Without a pad (or a pad without motors)
// nothing plays and IsPlaying stays false.
#include <cstdint>

#include "platform/services/HapticsBackend.h"

namespace engine {

class SdlInput;

class GamepadRumble final : public HapticsBackend {
public:
    explicit GamepadRumble(SdlInput& input) : input_(input) {}

    struct Motors {
        float low = 0.f;   // the heavy motor, 0..1
        float high = 0.f;  // the light motor, 0..1
        int milliseconds = 0;
    };
    // Light patterns buzz the small motor; strong ones bring in the heavy one.
    static Motors ForPattern(const HapticPattern& pattern);

protected:
    void DoPlay(const HapticPattern& pattern) override;
    void DoStop() override;
    bool DoIsPlaying() const override;

private:
    SdlInput& input_;
    std::int64_t endsAt_ = 0;
};

}  // namespace engine
