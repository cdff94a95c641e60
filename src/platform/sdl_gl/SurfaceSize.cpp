/*
 * Asks EGL first and then GLX for the size of the current draw surface. The outputs are written
 * only on success, so a caller's values survive a false return.
 */
#include "platform/sdl_gl/SurfaceSize.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>

#include <cstring>

namespace engine::detail {

bool CurrentSurfaceSize(int& width, int& height) {
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) {
        EGLint w = 0, h = 0;
        EGLDisplay display = eglGetCurrentDisplay();
        EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        if (surface != EGL_NO_SURFACE && eglQuerySurface(display, surface, EGL_WIDTH, &w) &&
            eglQuerySurface(display, surface, EGL_HEIGHT, &h) && w > 0 && h > 0) {
            width = w;
            height = h;
            return true;
        }
        // A current EGL context rules out GLX, so there is no point in falling through.
        return false;
    }
    // GLX only where SDL really drives X11: elsewhere the GLX entry points may not exist.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return false;
    // glXQueryDrawable returns no status. Starting from zero lets the check below treat an
    // unanswered query as a failure.
    unsigned int w = 0, h = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    if (w == 0 || h == 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace engine::detail
