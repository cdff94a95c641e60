/*
 * Turns a haptic pattern into motor strengths and a length for SdlInput's rumble, and notes the
 * end time so that whether it is still playing is answered from the clock alone.
 */
#include "platform/sdl_gl/GamepadRumble.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl_gl/SdlInput.h"
#include "platform/time/Clock.h"

namespace engine {

GamepadRumble::Motors GamepadRumble::ForPattern(const HapticPattern& p) {
    Motors m;
    const float s = std::clamp(p.strength, 0.f, 1.f);
    m.high = s;
    // Strength up to 0.35 leaves this motor off; 0.675 gives 0.5 * 0.675, about 0.34, and 1 gives
    // 1.
    m.low = std::clamp((s - 0.35f) / 0.65f, 0.f, 1.f) * s;
    m.milliseconds = std::max(1, static_cast<int>(std::lround(p.duration * 1000.f)));
    return m;
}

void GamepadRumble::DoPlay(const HapticPattern& pattern) {
    const Motors m = ForPattern(pattern);
    if (input_.Rumble(m.low, m.high, m.milliseconds))
        endsAt_ =
            Clock::Current().MonotonicNanoseconds() + static_cast<std::int64_t>(m.milliseconds) * 1000000;
    else
        endsAt_ = 0;
}

void GamepadRumble::DoStop() {
    input_.StopRumble();
    endsAt_ = 0;
}

bool GamepadRumble::DoIsPlaying() const {
    return Clock::Current().MonotonicNanoseconds() < endsAt_;
}

}  // namespace engine
