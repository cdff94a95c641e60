#pragma once
// Frame timing of the current runtime, read like a global clock by game code.
#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0.f;  // scaled frame time
    float unscaledDeltaTime = 0.f;
    float fixedDeltaTime = 0.02f;  // physics step (50 Hz)
    float maximumDeltaTime = 1.f / 3.f;
    float timeScale = 1.f;
    double time = 0.0;  // scaled elapsed time at the start of this frame
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Inside FixedUpdate and fixed-step work this is the fixed step, as game code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static std::uint64_t frameCount();
    static bool inFixedStep();
};

}  // namespace engine
