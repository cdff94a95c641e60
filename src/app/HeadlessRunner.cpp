#include "app/HeadlessRunner.h"

#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"

namespace om {

int HeadlessRunner::Run(engine::Runtime& runtime, long long frames, float dt) {
    for (long long i = 0; (frames < 0 || i < frames) && !runtime.IsQuitting(); ++i) runtime.Step(dt);
    runtime.Quit();
    engine::Log::Info("orbit-miners: ran {} frames headless", runtime.TimeData().frameCount);
    return 0;
}

}  // namespace om
