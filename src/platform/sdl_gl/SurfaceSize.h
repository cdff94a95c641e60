#pragma once
// The size of the current GL context's draw surface as the GL platform (EGL
// or GLX) reports it. SDL's own idea of a window's size can run ahead of the
// window: without a window manager a fullscreen switch is announced but never
// done, so the frame must be sized from the surface itself.
namespace engine::detail {

// False when no context is current or the platform cannot say.
bool CurrentSurfaceSize(int& width, int& height);

}  // namespace engine::detail
