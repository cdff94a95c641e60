#include "core/GameSettings.h"

#include <cmath>

#include "platform/log/Log.h"

void GameSettings::OnLoaded() {
    // Negative or non-finite durations would stall waits and fades.
    if (!(splashDuration >= 0.f) || !std::isfinite(splashDuration)) {
        engine::Log::Error("GameSettings: splashDuration {} is not a duration; using 0", splashDuration);
        splashDuration = 0.f;
    }
    if (!(transitionFadeTime >= 0.f) || !std::isfinite(transitionFadeTime)) {
        engine::Log::Error("GameSettings: transitionFadeTime {} is not a duration; using 0",
                           transitionFadeTime);
        transitionFadeTime = 0.f;
    }
}
