/*
 * Draws a fixed set of white shapes into one shared atlas the first time one is asked for, then
 * hands out the same sprites. Apart from the plain white block, a shape is a distance function
 * sampled at pixel centres, mapped to alpha and packed by Rasterise. Shapes() creates the atlas
 * before its own static is complete, so the atlas is destroyed after the set that points into it.
 */
#include "platform/ui/ShapeSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/log/Log.h"

namespace engine {

namespace {

// Signed distances in pixels (negative inside), y up.
float SdCircle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    // q is measured from where the corner rounding starts: the first term below covers points
    // beyond that, the second, never positive, covers points inside.
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    // Clamping the projection to the segment gives round caps; a and b must differ, or this
    // divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - halfWidth;
}

float SdPolygon(Vec2 p, const Vec2* v, int n) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // An edge that spans p.y and passes on one particular side of p flips the sign, so an odd
        // number of crossings leaves s at -1, meaning inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A one-pixel ramp centred on the edge: a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float sd) {
    return std::clamp(0.5f - sd, 0.f, 1.f);
}

struct Built {
    std::array<std::shared_ptr<const Sprite>, static_cast<size_t>(Shape::Count)> sprites;
};

std::shared_ptr<const Sprite> Rasterise(SpriteAtlas& atlas, int w, int h, Vec4 border,
                                        const std::function<float(Vec2)>& alphaAt) {
    std::vector<std::uint8_t> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // Rows are stored top first while shapes use y up: with h = 64, row 0 samples y = 63.5
            // and row 63 samples 0.5.
            const Vec2 p(static_cast<float>(col) + 0.5f, static_cast<float>(h - row) - 0.5f);
            alpha[static_cast<size_t>(row * w + col)] =
                static_cast<std::uint8_t>(std::clamp(alphaAt(p), 0.f, 1.f) * 255.f + 0.5f);
        }
    int x = 0, y = 0;
    if (!atlas.Allocate(w, h, x, y)) return std::make_shared<Sprite>();
    atlas.WriteAlpha(x, y, w, h, alpha.data(), w);
    return std::make_shared<Sprite>(&atlas.texture(), Vec2(x, y), Vec2(w, h), border);
}

Built& Shapes() {
    static Built built = [] {
        Built b;
        SpriteAtlas& a = ShapeSprites::Atlas();
        auto set = [&](Shape s, std::shared_ptr<const Sprite> sp) {
            b.sprites[static_cast<size_t>(s)] = std::move(sp);
        };

        // A 4x4 white block sampled at its inner 2x2, so filtering never reaches transparent pixels.
        {
            int x = 0, y = 0;
            std::vector<std::uint8_t> white(4 * 4 * 4, 255);
            if (a.Allocate(4, 4, x, y)) a.Write(x, y, 4, 4, white.data());
            set(Shape::White, std::make_shared<Sprite>(&a.texture(), Vec2(x + 1, y + 1), Vec2(2, 2)));
        }
        const Vec2 c128(64.f);
        set(Shape::Circle,
            Rasterise(a, 128, 128, {}, [&](Vec2 p) { return Coverage(SdCircle(p, c128, 62.f)); }));
        set(Shape::Ring, Rasterise(a, 128, 128, {}, [&](Vec2 p) {
                // A band 9 pixels either side of radius 53, so from 44 to 62, the circle's own
                // outer edge.
                return Coverage(std::abs(glm::length(p - c128) - 53.f) - 9.f);
            }));
        const float r = ShapeSprites::kCornerRadius;
        // Borders of 50 hold the one-pixel margin and the whole 48-pixel corner, leaving 28 pixels
        // in the middle to stretch.
        const Vec4 slice(r + 2.f);
        set(Shape::RoundedRect, Rasterise(a, 128, 128, slice, [&](Vec2 p) {
                return Coverage(SdRoundBox(p, c128, Vec2(63.f), r));
            }));
        set(Shape::RoundedFrame, Rasterise(a, 128, 128, slice, [&](Vec2 p) {
                // Shifting by 4 and folding with abs keeps distances from -8 to 0: an 8-pixel line
                // just inside the rectangle's edge.
                return Coverage(std::abs(SdRoundBox(p, c128, Vec2(63.f), r) + 4.f) - 4.f);
            }));
        set(Shape::Shadow, Rasterise(a, 128, 128, Vec4(62.f), [&](Vec2 p) {
                const float d = SdRoundBox(p, c128, Vec2(44.f), 36.f);
                // Smoothstep over 36 pixels across the edge: d = -18 gives the full 0.55, 0 gives
                // 0.275 and 18 gives 0.
                const float t = std::clamp((d + 18.f) / 36.f, 0.f, 1.f);
                return (1.f - t * t * (3.f - 2.f * t)) * 0.55f;
            }));
        const Vec2 arrow[] = {{32, 61}, {59, 31}, {43, 31}, {43, 4}, {21, 4}, {21, 31}, {5, 31}};
        set(Shape::Arrow, Rasterise(a, 64, 64, {}, [&](Vec2 p) { return Coverage(SdPolygon(p, arrow, 7)); }));
        set(Shape::Check, Rasterise(a, 64, 64, {}, [&](Vec2 p) {
                return Coverage(
                    std::min(SdSegment(p, {11, 33}, {25, 18}, 5.f), SdSegment(p, {25, 18}, {53, 47}, 5.f)));
            }));
        set(Shape::Cross, Rasterise(a, 64, 64, {}, [&](Vec2 p) {
                return Coverage(
                    std::min(SdSegment(p, {14, 14}, {50, 50}, 5.f), SdSegment(p, {14, 50}, {50, 14}, 5.f)));
            }));
        return b;
    }();
    return built;
}

}  // namespace

SpriteAtlas& ShapeSprites::Atlas() {
    static SpriteAtlas atlas("ui-shapes", 1024, 512);
    return atlas;
}

std::shared_ptr<const Sprite> ShapeSprites::Get(Shape shape) {
    // Count and anything above it get the white sprite instead of reading past the array.
    if (shape >= Shape::Count) return Shapes().sprites[0];
    return Shapes().sprites[static_cast<size_t>(shape)];
}

}  // namespace engine
