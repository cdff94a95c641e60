/*
 * Checks what scales, rectangles and draw lists come out for given window sizes. The usual window
 * is 540x960 over a 1080x1920 reference, so one canvas unit is half a pixel. Apart from the scale
 * test, which only reads the canvas, the tests build a small tree, step a frame so that layout and
 * drawing run, then read rectangles, positions or vertices. After a change they step again before
 * reading the drawn result.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"

namespace engine {
namespace {

class LayoutTest : public test::UiTest {};

// Each window gives a width ratio and a height ratio to the 1080x1920 reference. 1280x720 gives
// 1.185 and 0.375: Expand takes the smaller, Shrink the larger. MatchWidthOrHeight at 0.5 takes
// their geometric mean.
TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheWindow) {
    Canvas* c = UiFactory::CreateCanvas("C");
    struct Case {
        int w, h;
        CanvasScaleMode mode;
        float match;
        float scale;
    };
    const Case cases[] = {
        {540, 960, CanvasScaleMode::Expand, 0.f, 0.5f},
        {1280, 720, CanvasScaleMode::Expand, 0.f,
         0.375f},  // landscape window: the portrait area fits in height
        {1280, 720, CanvasScaleMode::Shrink, 0.f, 1280.f / 1080.f},
        {2160, 1920, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.41421356f},  // sqrt(2 * 1)
        {540, 960, CanvasScaleMode::ConstantPixelSize, 0.f, 1.f},
    };
    for (const Case& k : cases) {
        Screen::Set(k.w, k.h);
        c->scaleMode = k.mode;
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-5f) << k.w << "x" << k.h;
        // Root size times scale must give the window back: 1280 pixels at 0.375 make a root about
        // 3413 units wide.
        const Vec2 size = c->RootSize();
        EXPECT_NEAR(size.x * k.scale, static_cast<float>(k.w), 1e-2f);
    }
}

TEST_F(LayoutTest, AnchorsFollowTheParentThroughAResize) {
    Canvas* c = UiFactory::CreateCanvas("C");
    RectTransform* corner = UiFactory::CreateRect("TopRight", c->transform());
    corner->Place({1, 1}, {200, 100}, {-40, -30});  // pivot at the anchor
    RectTransform* bar = UiFactory::CreateRect("Bar", c->transform());
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    // The anchors span the parent's full width and the size delta is added to it: 1080 - 100 = 980
    // units.
    bar->SetSizeDelta({-100, 150});
    bar->SetAnchoredPosition({0, 20});
    StepFrames(1);
    EXPECT_EQ(corner->rect().size, Vec2(200, 100));
    EXPECT_EQ(Vec2(corner->transform()->position()), Vec2(540 - 20, 960 - 15));
    EXPECT_EQ(bar->rect().size, Vec2(980, 150));

    Screen::Set(720, 960);  // wider: the canvas grows to 1440 units (height-limited scale 0.5)
    StepFrames(1);
    EXPECT_EQ(corner->anchoredPosition(), Vec2(-40, -30));
    EXPECT_EQ(Vec2(corner->transform()->position()), Vec2(720 - 20, 960 - 15));
    EXPECT_EQ(bar->rect().size, Vec2(1340, 150));
    EXPECT_EQ(bar->anchoredPosition(), Vec2(0, 20));

    // Moving the transform moves the anchored position with it (tweens move transforms).
    corner->transform()->SetLocalPosition(corner->transform()->localPosition() + Vec3(-10, 0, 0));
    EXPECT_EQ(corner->anchoredPosition(), Vec2(-50, -30));
    // Offsets resize against the anchors.
    bar->SetOffsetMin({30, 20});
    EXPECT_EQ(bar->offsetMin(), Vec2(30, 20));
    // The right edge keeps its offset of -50, half of the -100 size delta. ComputeRectNow is used
    // as no frame has run since the offset changed.
    EXPECT_NEAR(bar->ComputeRectNow().size.x, 1440.f - 30.f - 50.f, 1e-3f);
}

TEST_F(LayoutTest, InactiveAndDisabledElementsDrawNothing) {
    Canvas* c = UiFactory::CreateCanvas("C");
    Image* a = Box("A", c->transform(), {0, 0}, {100, 100});
    Image* b = Box("B", a->transform(), {0, 0}, {50, 50});
    StepFrames(1);
    // A plain box is one quad of four vertices, so the count tells how many boxes were drawn.
    EXPECT_EQ(c->drawList().vertices.size(), 8u);
    b->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(c->drawList().vertices.size(), 4u);
    a->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(c->drawList().vertices.size(), 0u);
}

TEST_F(LayoutTest, ScreenListsAreInTopLeftWindowPixelsAndBatched) {
    Canvas* c = UiFactory::CreateCanvas("C");
    Box("A", c->transform(), {0, 0}, {100, 100}, {0, 1});  // centred on the top-left corner
    UiFactory::CreatePanel("P", c->transform(), Color(1.f))->rectTransform()->Place(Vec2(0.5f), {400, 200});
    StepFrames(1);
    const UiDrawList& list = c->drawList();
    ASSERT_GE(list.vertices.size(), 4u);
    Vec2 lo(1e9f), hi(-1e9f);
    // A was created first, so its quad holds the first four vertices. Its 100 units are 50 pixels
    // around the corner: -25 to 25.
    for (int i = 0; i < 4; ++i) {
        lo = glm::min(lo, list.vertices[static_cast<size_t>(i)].position);
        hi = glm::max(hi, list.vertices[static_cast<size_t>(i)].position);
    }
    EXPECT_EQ(lo, Vec2(-25, -25));
    EXPECT_EQ(hi, Vec2(25, 25));
    // The plain box and the nine-sliced panel share the shape atlas: one command.
    EXPECT_EQ(list.commands.size(), 1u);
    // One quad of six indices for the box and nine for the sliced panel: 60 in all.
    EXPECT_EQ(list.indices.size(), 6u + 9u * 6u);
}

TEST_F(LayoutTest, WorldCanvasesDrawInCanvasUnitsWithTheirTransform) {
    Canvas* c = UiFactory::CreateCanvas("Label", 0, CanvasRenderMode::WorldSpace);
    c->rectTransform()->SetSizeDelta({200, 50});
    c->transform()->SetPosition({1, 2, 3});
    c->transform()->SetLocalScale(Vec3(0.01f));
    Image* bar = UiFactory::CreateImage("Bar", c->transform());
    bar->rectTransform()->Stretch();
    runtime().Step(dt);  // the frame lists are cleared at the end of the frame: check through the canvas
    const UiDrawList& list = c->drawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].position, Vec2(-100, -25));  // canvas units, no flip
    EXPECT_EQ(list.vertices[2].position, Vec2(100, 25));
    Vec2 unused;
    EXPECT_FALSE(
        bar->rectTransform()->ScreenPointToLocalPoint({0, 0}, unused));  // not hit-testable from screen
}

}  // namespace
}  // namespace engine
