#include "app/App.h"

#include "app/AppOptions.h"
#include "app/DesktopShell.h"
#include "app/HeadlessRunner.h"
#include "platform/log/Log.h"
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

    if (o.headless && o.screenshot.empty())
        return HeadlessRunner::Run(runtime, frames < 0 ? 600 : frames, dt);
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
    DesktopShell::LoopOptions loop;
    loop.frames = frames;
    loop.screenshot = o.screenshot;
    loop.fixedStep = !o.screenshot.empty();
    loop.dt = dt;
    return shell.Run(loop);
}

}  // namespace om
