#include "app/HeadlessRunner.h"

#include "app/InputDriver.h"
#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"

namespace om {

int HeadlessRunner::Run(engine::Runtime& runtime, long long frames, float dt, InputDriver* driver) {
    for (long long i = 0; (frames < 0 || i < frames) && !runtime.IsQuitting(); ++i) {
        if (driver) driver->BeforeFrame(runtime, i);
        runtime.Step(dt);
    }
    if (driver) {
        driver->Release(runtime);
        runtime.Step(dt);
    }
    runtime.Quit();
    engine::Log::Info("orbit-miners: ran {} frames headless", runtime.TimeData().frameCount);
    return 0;
}

}  // namespace om
