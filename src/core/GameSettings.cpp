#include "core/GameSettings.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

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
    // Past a million records the pools would take hundreds of megabytes up front.
    if (tweenCapacity < 0 || tweenCapacity > (1 << 20)) {
        engine::Log::Error("GameSettings: tweenCapacity {} is out of range; using 1024", tweenCapacity);
        tweenCapacity = 1024;
    }
    engine::Tweens::SetCapacity(tweenCapacity);
}
