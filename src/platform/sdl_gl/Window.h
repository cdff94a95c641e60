#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. It sets Screen
// on creation and resize, toggles fullscreen on F11, tracks focus, and hands
// every SDL event to the registered listeners (the input backend is one).
// Works with SDL's offscreen video driver (EGL, no X) for screenshots.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Orbit Miners";
    int width = 540;  // in points; the drawable may have more pixels on high-DPI screens
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool highDpi = true;
    bool vsync = true;
    bool hidden = false;
};

class Window {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    // Null, with a log line naming SDL's reason, when no window or GL context can be made.
    static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    // The open window, or null (headless runs).
    static Window* Current();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Listeners see every event, in the order they were added.
    int AddListener(Listener listener);
    void RemoveListener(int id);

    // Handles all pending events. Returns false once the user asked to quit.
    bool PollEvents();
    // Sleeps until an event arrives or the timeout passes (a paused, unfocused window).
    void WaitEvents(int timeoutMs);
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    bool hasFocus() const { return focused_; }
    bool minimized() const { return minimized_; }
    // Paused: unfocused or minimized; the game loop stops stepping.
    bool paused() const { return !focused_ || minimized_; }

    // The window's icon from square RGBA pixels (row by row, top first).
    void SetIcon(const std::uint8_t* rgba, int size);

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // 1 = sync to the display when it can, 0 = off. Returns whether it took.
    bool SetVSync(bool on);
    bool vsync() const { return vsync_; }

    void Swap();
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }
    SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    void UpdateSize();
    void Dispatch(const SDL_Event& e);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
    int drawW_ = 0, drawH_ = 0;
    bool quit_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace engine
