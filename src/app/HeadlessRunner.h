#pragma once
// The main loop without a window: fixed frames, everything but drawing.
#include <functional>

namespace engine {
class Runtime;
}

namespace om {

class InputDriver;

class HeadlessRunner {
public:
    // Steps `frames` frames of dt (a negative count runs until the runtime quits),
    // then runs the quit hooks. A driver, when given, injects input before
    // every frame and may end the run early (Finished). `onFrame` runs after
    // each step (a headless clock advancing with game time). Returns the exit code.
    static int Run(engine::Runtime& runtime, long long frames, float dt, InputDriver* driver = nullptr,
                   const std::function<void(long long)>& onFrame = {});
};

}  // namespace om
