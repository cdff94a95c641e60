/*
 * Owns the window and steps the runtime once per displayed frame. Open creates the window, then
 * the GL backend, and hands the backend to the runtime's RenderSystem; Close takes them down in
 * reverse. Run repeats event polling, pause handling, timing, one step, an optional capture and
 * the swap, then tells the runtime to quit. It needs a successful Open first and returns 1 without
 * a window.
 */
#include "app/DesktopShell.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/log/Log.h"
#include "platform/sdl_gl/GlBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Runtime.h"

namespace om {

DesktopShell::DesktopShell(engine::Runtime& runtime) : runtime_(runtime) {}

DesktopShell::~DesktopShell() {
    Close();
}

bool DesktopShell::Open(const engine::WindowSettings& settings, bool fallbackOffscreen) {
    Close();
    window_ = engine::Window::Create(settings);
    if (!window_ && fallbackOffscreen) {
        engine::Log::Info("orbit-miners: no display; rendering with the offscreen video driver");
        // SDL reads this hint when it initialises video, so it has to be set before the retry.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        window_ = engine::Window::Create(settings);
    }
    if (!window_) return false;
    auto backend = engine::GlBackend::Create();
    // A window without a backend is dropped, so a non-null window_ means both exist. Run and Close
    // rely on that.
    if (!backend) {
        window_.reset();
        return false;
    }
    runtime_.GetOrAddSystem<engine::RenderSystem>().SetBackend(std::move(backend));
    return true;
}

void DesktopShell::Close() {
    if (!window_) return;
    // GL objects must go while their context is still alive.
    if (auto* r = runtime_.GetSystem<engine::RenderSystem>()) r->SetBackend(nullptr);
    window_.reset();
}

int DesktopShell::Run(const LoopOptions& o) {
    using Clock = std::chrono::steady_clock;
    int exitCode = 0;
    if (!window_) {
        engine::Log::Error("orbit-miners: the desktop loop needs an open window");
        return 1;
    }
    auto& renderer = runtime_.GetOrAddSystem<engine::RenderSystem>();
    bool vsync = engine::RenderSettings::vSync;
    // Fixed-step runs ignore the display's rate, the pause and the frame cap, so they go as fast
    // as they can render.
    window_->SetVSync(vsync && !o.fixedStep);
    auto last = Clock::now();
    auto nextFrame = last;
    long long frame = 0;
    bool wasPaused = false;
    while (window_->PollEvents() && !runtime_.IsQuitting()) {
        if (window_->paused() != wasPaused) {
            wasPaused = window_->paused();
            if (wasPaused && o.onLeave) o.onLeave();
        }
        if (window_->paused() && !o.fixedStep) {
            // Nothing advances while the player is away; resume without a time jump.
            window_->WaitEvents(100);
            last = nextFrame = Clock::now();
            continue;
        }
        if (engine::RenderSettings::vSync != vsync && !o.fixedStep) {
            vsync = engine::RenderSettings::vSync;
            window_->SetVSync(vsync);
        }
        float dt = o.dt;
        auto now = Clock::now();
        // A hitch is cut to a quarter second: after a 2 s stall the game advances 0.25 s.
        if (!o.fixedStep) dt = std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
        last = now;
        runtime_.Step(dt);
        ++frame;
        // With frames at -1 no frame is final, so no screenshot is taken. The capture comes before
        // the swap because the back buffer's content is undefined afterwards.
        const bool final = o.frames >= 0 && frame >= o.frames;
        if (final && !o.screenshot.empty() && !engine::Screenshot::Capture(renderer.backend(), o.screenshot))
            exitCode = 1;
        window_->Swap();
        if (final) break;
        const int fps = engine::RenderSettings::targetFrameRate();
        if (fps > 0 && !o.fixedStep) {
            // Sleep to the next slot; after a long hitch start counting afresh.
            const auto slot =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            // Adding to the schedule instead of to the current time keeps sleep errors from piling
            // up. At 60 fps a slot is about 16.7 ms; a frame late by less than that skips the
            // sleep and catches up.
            nextFrame += slot;
            auto t = Clock::now();
            if (nextFrame < t - slot) nextFrame = t;
            if (nextFrame > t) std::this_thread::sleep_until(nextFrame);
        }
    }
    runtime_.Quit();
    engine::Log::Info("orbit-miners: ran {} frames", runtime_.TimeData().frameCount);
    return exitCode;
}

}  // namespace om
