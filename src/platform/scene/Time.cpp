/*
 * Gives game code global access to the clock of whichever runtime is current. Each call looks the
 * runtime up again through State(), which hands out one shared fallback when none is alive, so
 * reads and writes work without a runtime. deltaTime() and time() switch to the fixed clock while
 * inFixedStep is set.
 */
#include "platform/scene/Time.h"

#include "platform/scene/Runtime.h"

namespace engine {
namespace {
TimeState& State() {
    static TimeState fallback;
    Runtime* rt = Runtime::Current();
    return rt ? rt->TimeData() : fallback;
}
}  // namespace

float Time::deltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float dt) {
    // Zero, negative and NaN steps fail this test and keep the old step.
    if (dt > 0.f) State().fixedDeltaTime = dt;
}
float Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = scale >= 0.f ? scale : 0.f;  // negative or NaN pauses
}
double Time::time() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::unscaledTime() {
    return State().unscaledTime;
}
double Time::fixedTime() {
    return State().fixedTime;
}
std::uint64_t Time::frameCount() {
    return State().frameCount;
}
bool Time::inFixedStep() {
    return State().inFixedStep;
}

}  // namespace engine
