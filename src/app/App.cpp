#include "app/App.h"

#include "app/AppOptions.h"
#include "app/DesktopShell.h"
#include "app/GameStartup.h"
#include "app/HeadlessRunner.h"
#include "app/SessionSaves.h"
#include "platform/input/GamepadRumble.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/render/Window.h"
#include "platform/services/JsonLinesAnalyticsSink.h"
#include "platform/scene/Runtime.h"

namespace om {

int RunApp(int argc, char** argv) {
    AppOptions o;
    if (!AppOptions::Parse(argc, argv, o)) return 2;
    if (o.help) {
        AppOptions::PrintHelp();
        return 0;
    }
    engine::RuntimeSettings settings;
    settings.seed = o.seed;
    engine::Runtime runtime(settings);
    const float dt = 1.f / 60.f;
    const long long frames = o.FrameBudget(dt);
    if (!GameStartup::Prepare(runtime, o.dataDir, o.scene)) return 1;
    // Analytics events go to analytics.jsonl in the data directory while the game runs.
    engine::JsonLinesAnalyticsSink analytics;
    engine::AnalyticsSink::Install(&analytics);
    struct Uninstall {
        ~Uninstall() { engine::AnalyticsSink::Install(nullptr); }
    } uninstall;

    if (o.headless && o.screenshot.empty()) {
        const int code = HeadlessRunner::Run(runtime, frames < 0 ? 600 : frames, dt);
        SessionSaves::Save("quit");
        return code;
    }
    if (o.headless) engine::Log::Warn("orbit-miners: --screenshot needs rendering; ignoring --headless");

    DesktopShell shell(runtime);
    engine::WindowSettings ws;
    ws.width = o.width;
    ws.height = o.height;
    ws.fullscreen = o.fullscreen;
    if (!shell.Open(ws, !o.screenshot.empty())) {
        engine::Log::Error("orbit-miners: no window could be opened (try --headless)");
        return 1;
    }
    // The window's events become the runtime's input (pointer, touch, keys, gamepad).
    engine::SdlInput sdlInput(runtime.GetOrAddSystem<engine::InputSystem>());
    shell.window()->AddListener([&sdlInput](const SDL_Event& e) { sdlInput.HandleEvent(e); });
    // Haptic patterns play as rumble on a connected gamepad.
    engine::GamepadRumble rumble(sdlInput);
    engine::HapticsBackend::Install(&rumble);

    DesktopShell::LoopOptions loop;
    loop.frames = frames;
    loop.screenshot = o.screenshot;
    loop.fixedStep = !o.screenshot.empty();
    loop.dt = dt;
    loop.onLeave = [] { SessionSaves::Save("the window lost focus"); };
    const int code = shell.Run(loop);
    // The quit handlers have run inside Run: the record holds everything now.
    SessionSaves::Save("quit");
    engine::HapticsBackend::Install(nullptr);
    return code;
}

}  // namespace om
