// A fullscreen switch that no window manager carries out (a bare X server):
// SDL then reports the size it asked for, while the window keeps its own.
// Needs an X display (run under xvfb-run); skipped without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/Screen.h"
#include "platform/sdl_gl/SurfaceSize.h"
#include "platform/sdl_gl/Window.h"

namespace engine {
namespace {

TEST(FullscreenSize, TheFrameIsSizedFromTheRealSurfaceAfterAFullscreenSwitch) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs an X display";
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = forced ? forced : "";
    unsetenv("SDL_VIDEODRIVER");
    {
        WindowSettings ws;
        ws.width = 540;
        ws.height = 960;
        auto window = Window::Create(ws);
        ASSERT_NE(window, nullptr);
        window->SetFullscreen(true);
        for (int i = 0; i < 30; ++i) {
            window->PollEvents();
            SDL_Delay(10);
        }
        int w = 0, h = 0;
        ASSERT_TRUE(detail::CurrentSurfaceSize(w, h));
        EXPECT_EQ(Screen::width(), w);
        EXPECT_EQ(Screen::height(), h);
        EXPECT_EQ(window->drawableWidth(), w);
        window->SetFullscreen(false);
        for (int i = 0; i < 10; ++i) window->PollEvents();
        ASSERT_TRUE(detail::CurrentSurfaceSize(w, h));
        EXPECT_EQ(Screen::width(), w);
        EXPECT_EQ(Screen::height(), h);
    }
    if (!saved.empty()) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    Screen::Set(540, 960);
}

}  // namespace
}  // namespace engine
