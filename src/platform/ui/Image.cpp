#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/ShapeSprites.h"
#include "platform/ui/UiDrawBuilder.h"

namespace engine {

namespace {

const Sprite& SpriteOrWhite(const std::shared_ptr<const Sprite>& s) {
    if (s && s->texture()) return *s;
    static const std::shared_ptr<const Sprite> white = ShapeSprites::Get(Shape::White);
    return *white;
}

// Quad over the part [n0, n1] of the rectangle, with matching sprite coordinates.
void PartQuad(UiDrawBuilder& b, const Sprite& s, const UiRect& r, Vec2 n0, Vec2 n1, std::uint32_t color) {
    b.AddQuad(r.min + n0 * r.size, r.min + n1 * r.size, s.uv(n0), s.uv(n1), color, s.texture());
}

// Where a ray from the centre of the unit square at this angle (degrees, counter-clockwise from +x) leaves
// it.
Vec2 SquareEdge(float degrees) {
    const float a = degrees * math::kDeg2Rad;
    const Vec2 d(std::cos(a), std::sin(a));
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return Vec2(0.5f) + d * t;
}

}  // namespace

void Image::Populate(UiDrawBuilder& b, const UiRect& rect, const Color& tinted) {
    if (rect.size.x <= 0.f || rect.size.y <= 0.f) return;
    const std::uint32_t color = PackColor(tinted);
    switch (type) {
        case ImageType::Simple:
            Simple(b, rect, color);
            break;
        case ImageType::Sliced:
            Sliced(b, rect, color);
            break;
        case ImageType::Filled:
            Filled(b, rect, color);
            break;
    }
}

void Image::Simple(UiDrawBuilder& b, const UiRect& rect, std::uint32_t color) {
    const Sprite& s = SpriteOrWhite(sprite);
    UiRect r = rect;
    if (preserveAspect && s.pixelSize().x > 0.f && s.pixelSize().y > 0.f) {
        const float aspect = s.pixelSize().x / s.pixelSize().y;
        if (r.size.x / r.size.y > aspect) {
            const float w = r.size.y * aspect;
            r.min.x += (r.size.x - w) * 0.5f;
            r.size.x = w;
        } else {
            const float h = r.size.x / aspect;
            r.min.y += (r.size.y - h) * 0.5f;
            r.size.y = h;
        }
    }
    PartQuad(b, s, r, Vec2(0.f), Vec2(1.f), color);
}

void Image::Sliced(UiDrawBuilder& b, const UiRect& r, std::uint32_t color) {
    const Sprite& s = SpriteOrWhite(sprite);
    const Vec4 bpx = s.border();
    const Vec2 px = s.pixelSize();
    if (px.x <= 0.f || px.y <= 0.f || (bpx.x + bpx.z <= 0.f && bpx.y + bpx.w <= 0.f)) {
        PartQuad(b, s, r, Vec2(0.f), Vec2(1.f), color);
        return;
    }
    const float perUnit = std::max(s.pixelsPerUnit * pixelsPerUnitMultiplier, 1e-4f);
    // Borders in canvas units, shrunk together when the rectangle is smaller than both borders.
    float l = bpx.x / perUnit, bo = bpx.y / perUnit, ri = bpx.z / perUnit, t = bpx.w / perUnit;
    if (l + ri > r.size.x) {
        const float k = r.size.x / (l + ri);
        l *= k;
        ri *= k;
    }
    if (bo + t > r.size.y) {
        const float k = r.size.y / (bo + t);
        bo *= k;
        t *= k;
    }
    const std::array<float, 4> xs = {r.min.x, r.min.x + l, r.min.x + r.size.x - ri, r.min.x + r.size.x};
    const std::array<float, 4> ys = {r.min.y, r.min.y + bo, r.min.y + r.size.y - t, r.min.y + r.size.y};
    const std::array<float, 4> us = {0.f, bpx.x / px.x, 1.f - bpx.z / px.x, 1.f};
    const std::array<float, 4> vs = {0.f, bpx.y / px.y, 1.f - bpx.w / px.y, 1.f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) continue;
            b.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, s.uv({us[i], vs[j]}),
                      s.uv({us[i + 1], vs[j + 1]}), color, s.texture());
        }
}

void Image::Filled(UiDrawBuilder& b, const UiRect& r, std::uint32_t color) {
    const Sprite& s = SpriteOrWhite(sprite);
    const float fill = std::clamp(fillAmount, 0.f, 1.f);
    if (fill <= 0.f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == kOriginRight)
                PartQuad(b, s, r, {1.f - fill, 0.f}, {1.f, 1.f}, color);
            else
                PartQuad(b, s, r, {0.f, 0.f}, {fill, 1.f}, color);
            return;
        case FillMethod::Vertical:
            if (fillOrigin == kOriginTop)
                PartQuad(b, s, r, {0.f, 1.f - fill}, {1.f, 1.f}, color);
            else
                PartQuad(b, s, r, {0.f, 0.f}, {1.f, fill}, color);
            return;
        case FillMethod::Radial360:
            break;
    }
    if (fill >= 1.f) {
        PartQuad(b, s, r, Vec2(0.f), Vec2(1.f), color);
        return;
    }
    // A fan from the centre: the start edge point, every corner the sweep passes, the end edge point.
    // The first two and the corners are known exactly; only the end needs an angle.
    static constexpr float kStart[] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    static constexpr Vec2 kStartPoint[] = {{0.5f, 0.f}, {1.f, 0.5f}, {0.5f, 1.f}, {0.f, 0.5f}};
    static constexpr Vec2 kCorner[] = {{1.f, 1.f}, {0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}};  // 45, 135, 225, 315
    const int origin = std::clamp(fillOrigin, 0, 3);
    const float sweep = fill * 360.f;
    auto vertex = [&](Vec2 nrm) { return b.AddVertex(r.min + nrm * r.size, s.uv(nrm), color); };
    b.UseTexture(s.texture());
    const std::uint32_t centre = vertex(Vec2(0.5f));
    std::uint32_t prev = vertex(kStartPoint[origin]);
    // Each new edge point closes a triangle with the centre and the last one.
    auto fanTo = [&](std::uint32_t next) {
        if (fillClockwise)
            b.AddTriangle(centre, next, prev);
        else
            b.AddTriangle(centre, prev, next);
        prev = next;
    };
    // The j-th corner passed lies 45 + 90 j degrees into the sweep.
    for (int j = 0; j < 4 && 45.f + 90.f * static_cast<float>(j) < sweep; ++j)
        fanTo(vertex(kCorner[fillClockwise ? (origin - j + 6) % 4 : (origin + j + 3) % 4]));
    fanTo(vertex(SquareEdge(kStart[origin] + (fillClockwise ? -sweep : sweep))));
}

}  // namespace engine
