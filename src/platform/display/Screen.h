#pragma once
// Size of the drawable in pixels. The window sets it on creation and resize;
// headless runs keep the portrait default, so screen maths stays real.
namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Pixels per point (2 on a high-DPI display).
    static float dpiScale() { return dpiScale_; }
    static void Set(int w, int h, float dpiScale = 1.f) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
        dpiScale_ = dpiScale > 0.f ? dpiScale : 1.f;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpiScale_ = 1.f;
};

}  // namespace engine
