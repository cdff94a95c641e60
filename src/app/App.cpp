#include "app/App.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppIcon.h"
#include "app/AppOptions.h"
#include "app/DesktopShell.h"
#include "app/GameStartup.h"
#include "app/HeadlessRunner.h"
#include "app/InputDriver.h"
#include "app/RunInvariants.h"
#include "app/SessionSaves.h"
#include "app/bot/BotRun.h"
#include "core/Haptic.h"
#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "platform/sdl_gl/GamepadRumble.h"
#include "platform/audio/AudioOutput.h"
#include "platform/input/InputSystem.h"
#include "platform/sdl_gl/SdlAudioOutput.h"
#include "platform/sdl_gl/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/sdl_gl/Window.h"
#include "platform/services/JsonLinesAnalyticsSink.h"
#include "platform/scene/Runtime.h"
#include "ui/DebugOverlay.h"
#include "ui/GamePause.h"
#include "ui/GameSounds.h"

namespace om {
namespace {

// One line a soak script can read: "soak: seed N ok ..." or "soak: seed N FAILED: ...".
bool ReportInvariants(const RunInvariants& invariants, unsigned long long seed) {
    ::GameData* data = vantro::GlobalData::GameData();
    std::vector<std::string> broken;
    if (!SaveManager::HasLoaded(*data))
        broken.push_back("the save file was never loaded (the run ended before the splash)");
    else
        broken = invariants.Check(*data);
    if (broken.empty()) {
        std::printf("soak: seed %llu ok (money %.2f, %d error lines)\n", seed,
                    static_cast<double>(data->money), invariants.errorLines());
        return true;
    }
    std::string all;
    for (const std::string& b : broken) all += (all.empty() ? "" : "; ") + b;
    std::printf("soak: seed %llu FAILED: %s\n", seed, all.c_str());
    return false;
}

}  // namespace

int RunApp(int argc, char** argv) {
    AppOptions o;
    if (!AppOptions::Parse(argc, argv, o)) return 2;
    if (o.help) {
        AppOptions::PrintHelp();
        return 0;
    }
    if (o.NeedsDisplay() && !AppOptions::HasDisplay()) {
        // An invisible window would run forever and look hung.
        std::fprintf(stderr,
                     "orbit-miners: no display to show the game on (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run with --headless or --screenshot FILE\n");
        return 1;
    }
    // Without a display, a screenshot renders offscreen at once: probing the desktop drivers first
    // only fails with alarming lines (XDG_RUNTIME_DIR and the like).
    if (!o.screenshot.empty() && !AppOptions::HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Headless runs keep their own clock (read once, then moved by game time) so they replay exactly.
    BotRun botRun;
    if (o.headless && o.screenshot.empty() && !botRun.Prepare(o)) return 2;
    engine::RuntimeSettings settings;
    settings.seed = o.seed;
    engine::Runtime runtime(settings);
    // The game's sound plays through SDL; headless runs take the dummy driver without a desktop.
    engine::AudioOutput::Install(&engine::SdlAudioOutput::Make);
    GameSounds::Start(o.headless || !o.screenshot.empty());
    DebugOverlay::visibleByDefault = o.debugOverlay;
    struct SoundOff {
        ~SoundOff() { GameSounds::Shutdown(); }
    } soundOff;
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
        std::unique_ptr<InputDriver> driver;
        if (!o.input.empty()) driver = InputDriver::Create(o.input, o.seed);
        if (botRun.Driver()) driver.reset();
        InputDriver* active = botRun.Driver() ? botRun.Driver() : driver.get();
        RunInvariants invariants;
        if (o.check) invariants.Watch();
        const long long budget = botRun.FrameBudget(frames < 0 ? 600 : frames);
        int code =
            HeadlessRunner::Run(runtime, budget, dt, active, [&botRun, &invariants, &o, dt](long long) {
                botRun.AfterFrame(dt);
                if (o.check) invariants.AfterFrame(*vantro::GlobalData::GameData());
            });
        SessionSaves::Save("quit");
        code = botRun.Finish(code);
        if (o.check) {
            invariants.Unwatch();
            code = ReportInvariants(invariants, o.seed) ? code : 3;
        }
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
    const std::vector<std::uint8_t> icon = DrawAppIcon(64);
    shell.window()->SetIcon(icon.data(), 64);
    // The window's events become the runtime's input (pointer, touch, keys, gamepad).
    engine::SdlInput sdlInput(runtime.GetOrAddSystem<engine::InputSystem>());
    shell.window()->AddListener([&sdlInput](const SDL_Event& e) { sdlInput.HandleEvent(e); });
    // Haptic patterns play as rumble on a connected gamepad.
    engine::GamepadRumble rumble(sdlInput);
    engine::HapticsBackend::Install(&rumble);
    // The record's haptics switch reaches the backend that really plays.
    vantro::HapticKit::Haptic::InitializeHaptic();

    DesktopShell::LoopOptions loop;
    loop.frames = frames;
    loop.screenshot = o.screenshot;
    loop.fixedStep = !o.screenshot.empty();
    loop.dt = dt;
    loop.onLeave = [] { GamePause::OnFocusLost(), SessionSaves::Save("the window lost focus"); };
    const int code = shell.Run(loop);
    // The quit handlers have run inside Run: the record holds everything now.
    SessionSaves::Save("quit");
    engine::HapticsBackend::Install(nullptr);
    return code;
}

}  // namespace om
