#pragma once
// What plays a headless run: something that acts only through the input
// system (joystick directions, pointer presses, keys) before each frame, as a
// player's hands would. It never calls game code and never writes the record.
#include <memory>
#include <string_view>

namespace engine {
class Runtime;
}

namespace om {

class InputDriver {
public:
    virtual ~InputDriver() = default;
    // Injects this frame's input; `frame` counts from 0.
    virtual void BeforeFrame(engine::Runtime& runtime, long long frame) = 0;
    // Lets go of everything held (end of the run).
    virtual void Release(engine::Runtime& runtime) = 0;
    // True once the driver is done with the run (a bot put the phone away, a replay ran out).
    virtual bool Finished() const { return false; }

    // The driver of that name ("scripted"), seeded; null for an unknown name.
    static std::unique_ptr<InputDriver> Create(std::string_view name, unsigned long long seed);
};

}  // namespace om
