/*
 * Computes an icon purely from formulas, with no image file and no state kept between calls.
 * DrawAppIcon asks Sample for the colour at 16 points in each pixel and averages them, which is
 * what smooths the hard edges of the shapes. Sample paints from back to front, blending each layer
 * with Over: sky, stars, far half of the ring, planet with craters and crystal, near half of the
 * ring, glow. Positions and sizes are fractions of the icon's side, so any size gives the same
 * picture.
 */
#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace om {
namespace {

// Colour with straight alpha: r, g and b are not multiplied by a. Over and the averaging in
// DrawAppIcon depend on this.
struct Rgba {
    float r, g, b, a;
};

// Lays src over dst. At src.a = 0.5 over an opaque dst, the result is opaque and halfway between
// the two colours. Two fully transparent inputs return early, since the mix divides by the
// resulting alpha.
Rgba Over(Rgba dst, Rgba src) {
    const float a = src.a + dst.a * (1.f - src.a);
    if (a <= 0.f) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.f - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

// Eased step from 0 at e0 to 1 at e1. e0 may be the larger, which makes it fall as x grows, but
// the two must differ because their difference is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// One sample of the picture at (x, y) in 0..1, y down.
Rgba Sample(float x, float y) {
    Rgba c{0, 0, 0, 0};
    // Rounded tile of night sky.
    const float r = 0.18f, qx = std::abs(x - 0.5f) - (0.5f - r - 0.02f),
                qy = std::abs(y - 0.5f) - (0.5f - r - 0.02f);
    // Signed distance to the rounded square, negative inside. At the middle it is -0.3 - 0.18 =
    // -0.48; at (0.98, 0.5) it is 0, so a margin of 0.02 stays free.
    const float tile = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
    if (tile > 0.f) return c;
    const float sky = Smooth(0.f, 1.f, y);
    c = {0.05f + 0.06f * sky, 0.06f + 0.05f * sky, 0.20f + 0.12f * sky, 1.f};
    const float stars[][3] = {{0.22f, 0.20f, 0.012f}, {0.80f, 0.16f, 0.010f}, {0.70f, 0.30f, 0.007f},
                              {0.15f, 0.62f, 0.008f}, {0.86f, 0.74f, 0.011f}, {0.35f, 0.12f, 0.006f}};
    for (const auto& s : stars)
        if (std::hypot(x - s[0], y - s[1]) < s[2]) c = Over(c, {1.f, 0.95f, 0.8f, 0.9f});

    const float px = 0.5f, py = 0.54f, pr = 0.27f;
    // The ring: an ellipse tilted a little, its back half behind the planet.
    const float ang = -0.35f, ca = std::cos(ang), sa = std::sin(ang);
    // Turns the point into the ring's own axes, where the tilted ellipse is upright and e is 1 on
    // its outer rim.
    const float rx = (x - px) * ca - (y - py) * sa, ry = (x - px) * sa + (y - py) * ca;
    const float e = std::hypot(rx / 0.44f, ry / 0.12f);
    const bool onRing = e > 0.86f && e < 1.f;
    const Rgba ring{0.98f, 0.80f, 0.45f, 0.95f};
    // y points down, so negative ry is the upper, far half. It must be drawn before the planet to
    // be hidden by it.
    if (onRing && ry < 0.f) c = Over(c, ring);

    const float d = std::hypot(x - px, y - py);
    if (d < pr) {
        // Lit from the upper left, orange rock with darker craters.
        const float nx = (x - px) / pr, ny = (y - py) / pr,
                    nz = std::sqrt(std::max(0.f, 1.f - nx * nx - ny * ny));
        const float light = std::clamp(-0.55f * nx - 0.6f * ny + 0.6f * nz, 0.f, 1.f);
        Rgba rock{0.55f + 0.40f * light, 0.25f + 0.30f * light, 0.18f + 0.15f * light, 1.f};
        const float craters[][3] = {{0.40f, 0.62f, 0.05f}, {0.60f, 0.46f, 0.035f}, {0.55f, 0.70f, 0.03f}};
        for (const auto& k : craters)
            if (std::hypot(x - k[0], y - k[1]) < k[2])
                rock = {rock.r * 0.7f, rock.g * 0.7f, rock.b * 0.75f, 1.f};
        // A crystal sticking out of the rock: what the miners are after.
        const float cx = 0.44f, cy = 0.40f;
        // A diamond 0.075 high and about 0.034 wide to each side of its centre, in two shades
        // split at cx to look like facets. It replaces the lit rock colour, so shading does not
        // touch it.
        if (std::abs(x - cx) * 2.2f + std::abs(y - cy) < 0.075f)
            rock = (x < cx) ? Rgba{0.45f, 0.95f, 1.f, 1.f} : Rgba{0.20f, 0.70f, 0.95f, 1.f};
        // Opacity falls from 1 to 0 over the outer 0.01 of the radius; at d = 0.265 it is 0.5.
        const float edge = Smooth(pr, pr - 0.01f, d);
        rock.a = edge;
        c = Over(c, rock);
    }
    if (onRing && ry >= 0.f) c = Over(c, ring);
    // Soft glow around the crystal.
    const float g = std::hypot(x - 0.44f, y - 0.40f);
    // Strength drops evenly from 0.25 at the centre to 0 at 0.12, so the glow ends without a
    // visible rim.
    if (g < 0.12f) c = Over(c, {0.5f, 0.95f, 1.f, 0.25f * (1.f - g / 0.12f)});
    return c;
}

}  // namespace

std::vector<std::uint8_t> DrawAppIcon(int size) {
    // A size of zero or less gives an empty vector, as the max makes the product 0 and the loops
    // do not run. Size 64 gives 16384 bytes.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(std::max(size, 0)) *
                                 static_cast<std::size_t>(size) * 4);
    constexpr int kSub = 4;  // 4 x 4 samples per pixel
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sj = 0; sj < kSub; ++sj)
                for (int si = 0; si < kSub; ++si) {
                    // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    const Rgba s = Sample((static_cast<float>(i) + (static_cast<float>(si) + 0.5f) / kSub) /
                                              static_cast<float>(size),
                                          (static_cast<float>(j) + (static_cast<float>(sj) + 0.5f) / kSub) /
                                              static_cast<float>(size));
                    // Colours are weighted by alpha so the black of transparent samples does not
                    // darken the edges. With 8 of 16 samples opaque, the pixel keeps their full
                    // colour and gets alpha 128.
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            const std::size_t o =
                (static_cast<std::size_t>(j) * static_cast<std::size_t>(size) + static_cast<std::size_t>(i)) *
                4;
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
            };
            // Dividing by the summed alpha restores straight colour; a pixel with no coverage has
            // nothing to divide by and becomes 0.
            px[o + 0] = byte(a > 0 ? r / a : 0);
            px[o + 1] = byte(a > 0 ? g / a : 0);
            px[o + 2] = byte(a > 0 ? b / a : 0);
            px[o + 3] = byte(a / (kSub * kSub));
        }
    return px;
}

}  // namespace om
