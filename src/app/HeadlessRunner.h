#pragma once
// The main loop without a window: fixed frames, everything but drawing.
namespace engine {
class Runtime;
}

namespace om {

class InputDriver;

class HeadlessRunner {
public:
    // Steps `frames` frames of dt (a negative count runs until the runtime quits),
    // then runs the quit hooks. A driver, when given, injects input before
    // every frame. Returns the process exit code.
    static int Run(engine::Runtime& runtime, long long frames, float dt, InputDriver* driver = nullptr);
};

}  // namespace om
