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
#include "platform/render/UiDrawList.h"
#include "platform/sdl_gl/Window.h"
#include "platform/scene/Runtime.h"

namespace engine::test {

// The GL backend behind a gate: the scene is stepped headless (every frame is
// still gathered and sorted) and only the frame a test reads is drawn. The
// software rasteriser spent most of the screenshot suites' time drawing
// frames nobody looked at.
class ShotBackend : public RenderBackend {
public:
    explicit ShotBackend(std::unique_ptr<RenderBackend> gl) : gl_(std::move(gl)) {}
    const char* name() const override { return gl_->name(); }
    void Render(RenderFrame& frame) override {
        last_ = &frame;
        if (drawEveryFrame) {
            gl_->Render(frame);
            return;
        }
        // The UI lists are cleared at the end of the frame: keep this frame's.
        ui_.screen.clear();
        ui_.world.clear();
        if (frame.ui) {
            ui_.screen = frame.ui->screen;
            ui_.world = frame.ui->world;
        }
    }
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        if (!drawEveryFrame && last_) {
            const UiFrame* live = last_->ui;
            last_->ui = &ui_;
            gl_->Render(*last_);
            last_->ui = live;
        }
        return gl_->ReadPixels(rgba, width, height);
    }
    bool drawEveryFrame = false;

private:
    std::unique_ptr<RenderBackend> gl_;
    RenderFrame* last_ = nullptr;  // the render system's own frame, alive until its next gather
    UiFrame ui_;
};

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
        std::unique_ptr<RenderBackend> gl = GlBackend::Create();
        if (!gl) return ::testing::AssertionFailure() << "no GL backend";
        auto shot = std::make_unique<ShotBackend>(std::move(gl));
        shot_ = shot.get();
        backend_ = std::move(shot);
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
        shot_ = nullptr;
        window_.reset();
        RenderSettings::Reset();
        Screen::Set(540, 960);
    }

    // Draws every frame through GL, for a test that watches the backend itself.
    void DrawEveryFrame() { shot_->drawEveryFrame = true; }
    // Draws and reads the last frame (rows top to bottom).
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
    ShotBackend* shot_ = nullptr;
};

}  // namespace engine::test
