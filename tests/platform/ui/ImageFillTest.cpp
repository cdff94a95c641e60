/*
 * Checks partly filled images by their geometry and not by pixels. An image writes its triangles
 * into a draw list, and the tests ask whether chosen points lie inside one of them. Radial fills
 * are probed around a ring, linear fills just inside and just outside the expected edge. The
 * image's settings must be in place before the mesh is built, because the mesh keeps the triangles
 * of that moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UiDrawBuilder.h"
#include "UiTestFixture.h"

namespace engine {
namespace {

// Builds an image's geometry into a world list (no flip), in its own local space.
struct Mesh {
    UiDrawList list;
    explicit Mesh(Image& img, UiRect rect) {
        UiDrawBuilder b;
        b.Begin(list, 0.f);
        img.Populate(b, rect, Color(1.f));
        b.End();
    }
    // Tests the point against each triangle in turn. With no triangles it returns false, which is
    // what an empty fill should give.
    bool Covers(Vec2 p) const {
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const Vec2 a = list.vertices[list.indices[i]].position;
            const Vec2 b = list.vertices[list.indices[i + 1]].position;
            const Vec2 c = list.vertices[list.indices[i + 2]].position;
            auto side = [](Vec2 u, Vec2 v, Vec2 w) {
                // Twice the signed area of u, v, w: positive when w lies to the left of the line
                // from u to v, negative to the right and 0 on it.
                return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
            };
            const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
            // Mixed signs mean the point is outside. Equal signs mean inside for either winding,
            // and zeros count as inside, so a point on an edge shared by two triangles is covered.
            const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) return true;
        }
        return false;
    }
};

class ImageFillTest : public test::UiTest {};

TEST_F(ImageFillTest, RadialFillCoversTheSweptAngleFromTheTopClockwise) {
    Canvas* c = UiFactory::CreateCanvas("C");
    Image* img = UiFactory::CreateImage("Gauge", c->transform());
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = Image::kOrigin360Top;
    const UiRect rect{Vec2(-100.f), Vec2(200.f)};
    for (float fill : {0.f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.875f, 0.99f, 1.f}) {
        img->fillAmount = fill;
        const Mesh m(*img, rect);
        // Probe the ring of points at radius 80 every 3 degrees, clockwise from the top.
        for (int deg = 1; deg < 360; deg += 3) {
            // Turns degrees clockwise from the top into the usual angle, counter-clockwise from
            // the right: 90 becomes 0 (right) and 180 becomes -90 (bottom).
            const float a = (90.f - static_cast<float>(deg)) * math::kDeg2Rad;
            const Vec2 p(80.f * std::cos(a), 80.f * std::sin(a));
            const float swept = static_cast<float>(deg) / 360.f;
            // Leaves out probes within 0.01 of a turn (3.6 degrees) of the edge, where tiny errors
            // could decide either way.
            if (std::abs(swept - fill) < 0.01f) continue;
            EXPECT_EQ(m.Covers(p), swept < fill) << "fill " << fill << " at " << deg << " deg";
        }
    }
    img->fillAmount = 0.f;
    // Stricter than covering no probe: an empty fill must not emit a single triangle.
    EXPECT_TRUE(Mesh(*img, rect).list.indices.empty());
}

TEST_F(ImageFillTest, CounterClockwiseAndOtherOrigins) {
    Canvas* c = UiFactory::CreateCanvas("C");
    Image* img = UiFactory::CreateImage("Gauge", c->transform());
    img->type = ImageType::Filled;
    img->fillAmount = 0.25f;
    const UiRect rect{Vec2(-100.f), Vec2(200.f)};
    img->fillOrigin = Image::kOrigin360Bottom;
    img->fillClockwise = false;  // from the bottom towards the right
    // A quarter turn from the bottom towards the right fills the lower right quadrant, so only the
    // first of the three probes is covered.
    Mesh m(*img, rect);
    EXPECT_TRUE(m.Covers({60, -50}));
    EXPECT_FALSE(m.Covers({-60, -50}));
    EXPECT_FALSE(m.Covers({60, 50}));
}

TEST_F(ImageFillTest, LinearFillsShowTheirShareFromTheOrigin) {
    Canvas* c = UiFactory::CreateCanvas("C");
    Image* img = UiFactory::CreateImage("Bar", c->transform());
    img->type = ImageType::Filled;
    const UiRect rect{Vec2(0.f), Vec2(200.f, 40.f)};
    struct Case {
        FillMethod method;
        int origin;
        float fill;
        Vec2 in, out;
    };
    // Each pair of probes lies one unit to either side of the expected edge on a 200 x 40 bar. A
    // fill of 0.4 from the left ends at 80, and from the right at 200 - 80 = 120. A fill of 0.25
    // from the top ends at 40 - 10 = 30.
    const Case cases[] = {
        {FillMethod::Horizontal, Image::kOriginLeft, 0.4f, {79, 20}, {81, 20}},
        {FillMethod::Horizontal, Image::kOriginRight, 0.4f, {121, 20}, {119, 20}},
        {FillMethod::Vertical, Image::kOriginBottom, 0.5f, {100, 19}, {100, 21}},
        {FillMethod::Vertical, Image::kOriginTop, 0.25f, {100, 31}, {100, 29}},
        {FillMethod::Horizontal, Image::kOriginLeft, 1.7f, {199, 20}, {201, 20}},  // clamped to full
    };
    for (const Case& k : cases) {
        img->fillMethod = k.method;
        img->fillOrigin = k.origin;
        img->fillAmount = k.fill;
        const Mesh m(*img, rect);
        EXPECT_TRUE(m.Covers(k.in));
        EXPECT_FALSE(m.Covers(k.out));
    }
}

}  // namespace
}  // namespace engine
