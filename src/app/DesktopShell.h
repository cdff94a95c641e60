#pragma once
// The desktop shell: a window with the GL renderer attached to a runtime, and
// the windowed main loop (real frame time, frame cap, pause while unfocused,
// clean quit). Screenshot runs step fixed 1/60 s frames so they repeat exactly.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl_gl/Window.h"

namespace engine {
class Runtime;
}

namespace om {

class DesktopShell {
public:
    explicit DesktopShell(engine::Runtime& runtime);
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // Opens the window and puts the GL backend into the runtime's renderer.
    // With fallbackOffscreen, a failed window is retried on SDL's offscreen
    // driver (screenshots without a display). False, logged, when neither works.
    bool Open(const engine::WindowSettings& settings, bool fallbackOffscreen = false);
    // Gives the renderer back its headless backend, then closes the window.
    void Close();
    engine::Window* window() const { return window_.get(); }

    struct LoopOptions {
        long long frames = -1;   // -1 until the window closes or the runtime quits
        std::string screenshot;  // written from the last frame
        bool fixedStep = false;  // step `dt` every frame instead of the measured time
        float dt = 1.f / 60.f;
        // Called once each time the window loses focus or is minimised.
        std::function<void()> onLeave;
    };
    // Runs the loop, then the runtime's quit hooks. Returns the exit code
    // (1 when the screenshot could not be written).
    int Run(const LoopOptions& options);

private:
    engine::Runtime& runtime_;
    std::unique_ptr<engine::Window> window_;
};

}  // namespace om
