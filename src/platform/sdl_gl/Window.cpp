/*
 * Owns the SDL window, its OpenGL 3.3 core context and the video subsystem reference behind them.
 * Create builds them in that order of dependence and registers the single open window that Current
 * returns. Each frame, PollEvents drains SDL's queue through Dispatch, which updates the window's
 * own state and then calls the listeners. UpdateSize carries the real pixel size to Screen,
 * whichever path noticed the change.
 */
#include <epoxy/gl.h>

#include "platform/sdl_gl/Window.h"

#include <SDL.h>

#include "platform/log/Log.h"
#include "platform/display/Screen.h"
#include "platform/sdl_gl/SurfaceSize.h"

namespace engine {
namespace {
Window* g_window = nullptr;
}

std::unique_ptr<Window> Window::Create(const WindowSettings& s) {
    if (g_window) {
        Log::Error("render: a window is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("render: SDL video does not start: {}", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  s.width > 0 ? s.width : 540, s.height > 0 ? s.height : 960, flags);
    if (!w->window_) {
        Log::Error("render: no window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::Error("render: no OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_DestroyWindow(w->window_);
        // Cleared because w's destructor still runs on return; a non-null handle would be
        // destroyed twice and the subsystem quit twice.
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    w->fullscreen_ = s.fullscreen;
    // The swap interval and the surface query both act on the current context, so they come after
    // SDL_GL_MakeCurrent.
    w->SetVSync(s.vsync);
    w->UpdateSize();
    // Registered only once everything has succeeded, so a failed Create leaves Current() null and
    // can be tried again.
    g_window = w.get();
    Log::Info("render: window {}x{} pixels, {} on {}", w->drawW_, w->drawH_,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

Window* Window::Current() {
    return g_window;
}

Window::~Window() {
    if (g_window == this) g_window = nullptr;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // Both handles are null after a failed Create, which has already given back its subsystem
    // reference.
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Listeners are called in the order they were added. The returned id is what RemoveListener needs;
// an id it does not find is ignored.
int Window::AddListener(Listener l) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(l));
    return id;
}

void Window::RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) {
            listeners_.erase(it);
            return;
        }
}

void Window::UpdateSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    // Returning here keeps the last usable size in Screen while the window has no area.
    if (pw <= 0 || ph <= 0) return;  // minimized
    // The surface is the truth: SDL's size may be one it asked for and never got.
    int sw = 0, sh = 0;
    if (detail::CurrentSurfaceSize(sw, sh) && (sw != pw || sh != ph)) {
        if (sw != drawW_ || sh != drawH_)
            Log::Info("render: the window is {}x{} pixels, not the {}x{} SDL reports", sw, sh, pw, ph);
        // The window width is scaled along with the pixel width so the DPI ratio survives the
        // correction. If SDL reports 1080 pixels for 540 points but the surface is 720 wide, ww
        // becomes 360 and the scale stays 2.
        ww = pw > 0 ? ww * sw / pw : sw;
        pw = sw;
        ph = sh;
    }
    // Screen is compared too, so its size is restored if something else has set it.
    if (pw == drawW_ && ph == drawH_ && Screen::width() == pw && Screen::height() == ph) return;
    drawW_ = pw;
    drawH_ = ph;
    Screen::Set(pw, ph, ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.f);
}

void Window::SetIcon(const std::uint8_t* rgba, int size) {
    if (!window_ || !rgba || size <= 0) return;
    // This surface only wraps the caller's pixels, which must hold size * size * 4 bytes; a
    // 64-pixel icon has rows of 256 bytes. The cast is needed because SDL takes a non-const
    // pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), size, size, 32,
                                                              size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

// The window's own state is brought up to date first, so listeners handling a resize already see
// the new Screen size.
void Window::Dispatch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    UpdateSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
            break;
        default:
            break;
    }
    // Indexed walk on a copy of each listener: a listener may add or remove listeners.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        Listener l = listeners_[i].second;
        l(e);
    }
}

// Empties the whole queue before answering. Once a quit or close event has set quit_, this and
// later calls return false.
bool Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Dispatch(e);
    // Every frame, not only on events: a switch the window manager never carried out sends none.
    UpdateSize();
    return !quit_;
}

void Window::WaitEvents(int timeoutMs) {
    SDL_Event e;
    // Sleeps until an event or the timeout; on a timeout nothing is dispatched. The result of
    // PollEvents can be dropped because quit_ persists until the next call.
    if (SDL_WaitEventTimeout(&e, timeoutMs)) {
        Dispatch(e);
        PollEvents();
    }
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("render: fullscreen switch failed: {}", SDL_GetError());
        return;
    }
    // Changed only after SDL accepts the switch, so a failure leaves the recorded mode as it was.
    fullscreen_ = on;
    UpdateSize();
}

bool Window::SetVSync(bool on) {
    bool ok;
    if (on) {
        // Adaptive sync first, then plain; drivers without either run unsynced.
        ok = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        ok = SDL_GL_SetSwapInterval(0) == 0;
    }
    // Records sync as on only if it was requested and one of the intervals was accepted.
    vsync_ = on && ok;
    return ok;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
