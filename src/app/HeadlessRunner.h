#pragma once
// The main loop without a window: fixed frames, everything but drawing.
namespace engine {
class Runtime;
}

namespace om {

class HeadlessRunner {
public:
    // Steps `frames` frames of dt (a negative count runs until the runtime quits),
    // then runs the quit hooks. Returns the process exit code.
    static int Run(engine::Runtime& runtime, long long frames, float dt);
};

}  // namespace om
