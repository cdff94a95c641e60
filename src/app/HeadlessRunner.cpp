/*
 * Steps the runtime at a fixed dt, letting the driver push input before each step, until the
 * count, the driver or the runtime ends it.
 */
#include "app/HeadlessRunner.h"

#include "app/InputDriver.h"
#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"

namespace om {

int HeadlessRunner::Run(engine::Runtime& runtime, long long frames, float dt, InputDriver* driver,
                        const std::function<void(long long)>& onFrame) {
    for (long long i = 0; (frames < 0 || i < frames) && !runtime.IsQuitting(); ++i) {
        if (driver) driver->BeforeFrame(runtime, i);
        if (driver && driver->Finished()) break;
        runtime.Step(dt);
        if (onFrame) onFrame(i);
    }
    // One more step lets the game process the released input before quitting; onFrame is not
    // called for it.
    if (driver) {
        driver->Release(runtime);
        runtime.Step(dt);
    }
    runtime.Quit();
    engine::Log::Info("orbit-miners: ran {} frames headless", runtime.TimeData().frameCount);
    return 0;
}

}  // namespace om
