/*
 * Lays out text straight into a draw list and judges it by its glyph quads: how many there are,
 * the area they cover and their colours. Draw fills a fresh list from a Text and a rectangle given
 * as lower left corner and size, without canvas layout, so a test can change a field and draw
 * again at once.
 */
#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "platform/ui/UiDrawBuilder.h"
#include "UiTestFixture.h"

namespace engine {
namespace {

class TextTest : public test::UiTest {
protected:
    // Glyph quads drawn and the vertical extent they cover, at one raster pixel per unit.
    struct Drawn {
        size_t quads = 0;
        // The bounds start inside out, so the first vertex replaces all four; with nothing drawn
        // they stay that way.
        float top = -1e9f, bottom = 1e9f, left = 1e9f, right = -1e9f;
    };
    Drawn Draw(Text& t, UiRect rect) {
        UiDrawList list;
        UiDrawBuilder b;
        b.Begin(list, 0.f);
        t.Populate(b, rect, t.color);
        Drawn d;
        d.quads = list.vertices.size() / 4;
        for (const UiVertex& v : list.vertices) {
            d.top = std::max(d.top, v.position.y);
            d.bottom = std::min(d.bottom, v.position.y);
            d.left = std::min(d.left, v.position.x);
            d.right = std::max(d.right, v.position.x);
        }
        return d;
    }
    Text* Make(const char* s, float size) {
        Canvas* c = UiFactory::CreateCanvas("C");
        return UiFactory::CreateText("T", c->transform(), s, size);
    }
};

TEST_F(TextTest, WrapsAtSpacesAndAligns) {
    ASSERT_NE(Font::Default(), nullptr) << "DejaVu Sans Bold is part of the setup";
    Text* t = Make("COST 1.5K", 40.f);
    const UiRect wide{{-500, -50}, {1000, 100}};
    const Drawn one = Draw(*t, wide);
    EXPECT_EQ(one.quads, 8u);                              // the space draws nothing
    EXPECT_NEAR((one.left + one.right) * 0.5f, 0.f, 3.f);  // centred

    // Too narrow for both words at size 40, so the line breaks at the space. Like the wide
    // rectangle it is centred on 0, which makes the two bottoms comparable.
    const UiRect narrow{{-60, -200}, {120, 400}};
    const Drawn two = Draw(*t, narrow);
    EXPECT_EQ(two.quads, 8u);
    EXPECT_GT(one.bottom - two.bottom, 20.f);  // a second line below
    EXPECT_LE(two.right - two.left, 121.f);

    t->alignment = TextAnchor::UpperLeft;
    const Drawn left = Draw(*t, wide);
    EXPECT_NEAR(left.left, -500.f, 4.f);
    EXPECT_NEAR(left.top, 50.f, 12.f);
}

TEST_F(TextTest, BestFitShrinksIntoTheRectangle) {
    Text* t = Make("999.9M", 120.f);
    t->wrap = false;
    const UiRect box{{-80, -40}, {160, 80}};
    const Drawn big = Draw(*t, box);
    // With wrapping off the word runs past its 160-unit box. Best fit must bring it inside, and
    // the lower limit of 100 catches shrinking too far.
    EXPECT_GT(big.right - big.left, 160.f);
    t->bestFit = true;
    const Drawn fit = Draw(*t, box);
    EXPECT_LE(fit.right - fit.left, 160.5f);
    EXPECT_GT(fit.right - fit.left, 100.f);
}

TEST_F(TextTest, AnimatedAndHugeSizesShareAFewGlyphSizes) {
    // A pulsing sign re-lays its text at a new size every frame, and a label on a
    // world canvas can ask for thousands of pixels: neither may fill the atlas.
    Text* t = Make("W", 40.f);
    t->wrap = false;
    const UiRect box{{-2000, -2000}, {4000, 4000}};
    // The default font's atlas may already hold glyphs, so the check takes its growth, not its
    // height.
    const int before = Font::Default()->atlas().texture().height;
    // 160 sizes from 40 to 80. In steps of about 6 % that needs only some 12 glyph sizes, since
    // 1.06 to the power 12 is about 2.
    for (float size = 40.f; size < 80.f; size += 0.25f) {
        t->fontSize = size;
        Draw(*t, box);
    }
    t->fontSize = 5000.f;
    const Drawn huge = Draw(*t, box);
    EXPECT_GT(huge.top - huge.bottom, 2000.f) << "still drawn at its size";
    EXPECT_LE(Font::Default()->atlas().texture().height - before, 512)
        << "one glyph per ~6 % step, none beyond 160 px";
}

TEST_F(TextTest, OutlineAndShadowDrawUnderTheLetters) {
    Text* t = Make("AB", 40.f);
    const UiRect r{{-100, -50}, {200, 100}};
    const size_t plain = Draw(*t, r).quads;
    t->outlineWidth = 3.f;
    t->shadowOffset = {2, -2};
    UiDrawList list;
    UiDrawBuilder b;
    b.Begin(list, 0.f);
    t->Populate(b, r, t->color);
    // Shadow, outline and fill each add one quad per letter: 2 letters give 6.
    ASSERT_EQ(list.vertices.size() / 4, plain * 3);
    // Fill quads come last and in the text's own colour.
    EXPECT_EQ(list.vertices.back().color, PackColor(t->color));
    EXPECT_EQ(list.vertices.front().color, PackColor(Color(0, 0, 0, 0.5f)));
}

TEST_F(TextTest, MissingFontLogsOnceAndYieldsNull) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    // The second load of the same path must add no further error.
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(TextTest, MalformedUtf8StillDraws) {
    // The literal is split because the B would otherwise be read as another hex digit of the
    // escape before it. Neither 0xff nor 0xfe can occur in UTF-8, so each becomes a mark of its
    // own.
    Text* t = Make(
        "A\xff\xfe"
        "B",
        40.f);
    EXPECT_EQ(Draw(*t, {{-100, -50}, {200, 100}}).quads, 4u);  // two replacement marks
}

}  // namespace
}  // namespace engine
