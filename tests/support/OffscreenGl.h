#pragma once
// A hidden GL window on SDL's offscreen driver with the GL backend, for
// screenshot tests. Header-only so only GL test binaries pull in the renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_gl/GlBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/display/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/sdl_gl/Window.h"
#include "platform/scene/Runtime.h"

namespace engine::test {

class OffscreenGl {
public:
    struct Rgb {
        int r, g, b;
    };

    // Opens the window; with attach, the runtime's renderer draws through GL at once.
    // Otherwise Attach() later (scenes stepped headless until the shot).
    ::testing::AssertionResult Open(Runtime& runtime, WindowSettings ws = {}, bool attach = true) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        RenderSettings::Reset();
        runtime_ = &runtime;
        ws.hidden = true;
        ws.vsync = false;
        window_ = Window::Create(ws);
        if (!window_) return ::testing::AssertionFailure() << "no GL window on the offscreen driver";
        backend_ = GlBackend::Create();
        if (!backend_) return ::testing::AssertionFailure() << "no GL backend";
        if (attach) Attach();
        return ::testing::AssertionSuccess();
    }
    void Attach() {
        if (backend_) runtime_->GetOrAddSystem<RenderSystem>().SetBackend(std::move(backend_));
    }
    void Close() {
        if (runtime_)
            if (auto* r = runtime_->GetSystem<RenderSystem>()) r->SetBackend(nullptr);
        backend_.reset();
        window_.reset();
        RenderSettings::Reset();
        Screen::Set(540, 960);
    }

    // Reads the last frame (rows top to bottom).
    bool Read() { return runtime_->GetSystem<RenderSystem>()->backend().ReadPixels(pixels, width, height); }
    // Writes the last read frame to <build>/screenshots/<name>.
    bool Save(const std::string& name) const {
        return Screenshot::WritePng(ShotPath(name), width, height, pixels);
    }
    static std::string ShotPath(const std::string& name) {
        const char* dir = std::getenv("OM_BUILD_DIR");
        return std::string(dir ? dir : ".") + "/screenshots/" + name;
    }
    // Pixel with a top-left origin, clamped to the frame.
    Rgb At(int x, int y) const {
        x = x < 0 ? 0 : (x >= width ? width - 1 : x);
        y = y < 0 ? 0 : (y >= height ? height - 1 : y);
        const std::uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;

private:
    Runtime* runtime_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderBackend> backend_;
};

}  // namespace engine::test
