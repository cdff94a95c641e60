/*
 * Drives a scroll list and a floating joystick with pushed touches and keys, and checks what they
 * report frame by frame. Input is queued and takes effect when a frame is stepped, so pushes are
 * followed by a step before their result is read. Points passed through At are canvas units from
 * the centre, while offsets added afterwards are pixels; at the 0.5 scale 100 units are 50 pixels.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"

namespace engine {
namespace {

// A 600-unit viewport over 2000 units of content leaves 1400 units to scroll. Ten button rows of
// 180 units stand 200 apart, row 0 centred 100 below the content's top, and share one click
// counter.
class ScrollTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* c = UiFactory::CreateCanvas("C");
        scroll = UiFactory::CreateScrollView("List", c->transform(), &content);
        scroll->rectTransform()->Place(Vec2(0.5f), {800, 600});
        content->SetSizeDelta({0, 2000});
        for (int i = 0; i < 10; ++i) {
            Button* row =
                UiFactory::CreateButton("Row", content->transform(), "ROW", Color(0.3f, 0.5f, 0.9f, 1.f));
            row->rectTransform()->Place({0.5f, 1.f}, {700, 180}, {0, -100.f - 200.f * static_cast<float>(i)},
                                        Vec2(0.5f));
            row->onClick.AddListener([this] { ++rowClicks; });
        }
        StepFrames(1);
    }
    // Runs a layout pass first, so moves made since the last frame count. Screen pixels are
    // doubled back to canvas units. The result is negative when the content's top is above the
    // viewport's: 400 units of scrolling give -400.
    float ContentTopGap() {
        // Distance from the viewport's top edge to the content's top edge (canvas units).
        ui().Layout();
        const Vec2 top = content->LocalPointToScreenPoint({0, content->rect().max().y});
        const Vec2 view = scroll->rectTransform()->LocalPointToScreenPoint({0, 300});
        return (view.y - top.y) * 2.f;
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int rowClicks = 0;
};

TEST_F(ScrollTest, DragScrollsWithoutClickingTheRowItStartedOn) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
    Drag(0, At({0, -100}), At({0, 300}), 8);  // finger up: the list moves up
    input().PushTouchUp(0, At({0, 300}));
    StepFrames(1);
    EXPECT_EQ(rowClicks, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 400.f, 60.f);  // less the drag threshold, plus coasting
    EXPECT_GT(scroll->velocity().y, 100.f);                   // it keeps coasting
    const float released = content->anchoredPosition().y;
    StepSeconds(0.5);
    EXPECT_GT(content->anchoredPosition().y, released);
    StepSeconds(3);
    // The velocity must reach exactly zero, so coasting ends instead of fading for ever.
    EXPECT_EQ(scroll->velocity(), Vec2(0.f));
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.f);
}

TEST_F(ScrollTest, ResetToTopJumpsBackAndStops) {
    Drag(0, At({0, -200}), At({0, 250}), 6);
    input().PushTouchUp(0, At({0, 250}));
    StepFrames(2);
    ASSERT_GT(content->anchoredPosition().y, 100.f);
    scroll->ResetToTop();
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);
    EXPECT_EQ(scroll->velocity(), Vec2(0.f));
    // Any leftover speed would show as a shift within this second.
    StepSeconds(1);
    EXPECT_NEAR(ContentTopGap(), 0.f, 1e-2f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
}

TEST_F(ScrollTest, OverDragStretchesLessAndSpringsBack) {
    Drag(0, At({0, 0}), At({0, -400}), 8);  // pull down past the top
    // Pulling down past the top makes y negative. 400 units of finger travel must move the content
    // by less than 400, so the overshoot is damped.
    const float stretched = -content->anchoredPosition().y;
    EXPECT_GT(stretched, 20.f);
    EXPECT_LT(stretched, 400.f);
    input().PushTouchUp(0, At({0, -400}));
    StepSeconds(1.5);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 0.5f);
    // y 200 is 100 below the viewport's top at 300, the centre of row 0 once the list has sprung
    // back. The count of 1 also shows that the earlier drag clicked nothing.
    Tap(At({0, 200}));  // the first row
    EXPECT_EQ(rowClicks, 1);
}

class JoystickTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* c = UiFactory::CreateCanvas("C");
        stick = UiFactory::CreateJoystick("Joystick", c->transform(), 300.f);
        stick->rectTransform()->SetAnchors({0, 0}, {1, 0.6f});
        stick->rectTransform()->SetSizeDelta({0, 0});
        stick->rectTransform()->SetAnchoredPosition({0, 0});
        StepFrames(1);
    }
    FloatingJoystick* stick = nullptr;
};

TEST_F(JoystickTest, DragGivesAxesAndReleaseZeroesThem) {
    EXPECT_EQ(stick->background->subtreeTint().a, 0.f);  // hidden until pressed
    const Vec2 press = At({-100, -300});
    input().PushTouchDown(0, press);
    StepFrames(1);
    EXPECT_EQ(stick->background->subtreeTint().a, 1.f);
    EXPECT_EQ(Vec2(stick->background->transform()->position()), press);  // appears under the finger
    EXPECT_EQ(stick->Direction(), Vec2(0.f));

    struct Case {
        Vec2 offsetPx;  // from the press, screen pixels (radius 75 px)
        Vec2 axes;
    };
    // Each offset counts from the press, not from the case before. 300 pixels would be 4 radii and
    // is cut to 1; 40 / 75 gives 0.5333.
    const Case cases[] = {
        {{37.5f, 0}, {0.5f, 0}}, {{0, -75}, {0, -1}}, {{300, 0}, {1, 0}}, {{-30, 40}, {-0.4f, 0.5333f}}};
    for (const Case& k : cases) {
        input().PushTouchMove(0, press + k.offsetPx);
        StepFrames(1);
        EXPECT_NEAR(stick->Horizontal(), k.axes.x, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), k.axes.y, 1e-3f);
    }
    // The handle stops at the ring.
    input().PushTouchMove(0, press + Vec2(300, 0));
    StepFrames(1);
    EXPECT_NEAR(stick->handle->transform()->position().x - press.x, 75.f, 1e-3f);

    input().PushTouchUp(0, press + Vec2(300, 0));
    StepFrames(1);
    EXPECT_EQ(stick->Direction(), Vec2(0.f));
    EXPECT_EQ(Vec2(stick->handle->transform()->localPosition()), Vec2(0.f));
    EXPECT_EQ(stick->background->subtreeTint().a, 0.f);
}

TEST_F(JoystickTest, OnlyTheFirstFingerSteersAndRecenterHoldsUntilLift) {
    input().PushTouchDown(0, At({0, -400}));
    StepFrames(1);
    input().PushTouchDown(1, At({200, -200}));
    input().PushTouchMove(0, At({0, -400}) + Vec2(0, 75));
    StepFrames(1);
    EXPECT_NEAR(stick->Vertical(), 1.f, 1e-3f);
    // If the second finger steered, its 75-pixel move to the left would give -1 on the horizontal
    // axis.
    input().PushTouchMove(1, At({200, -200}) + Vec2(-75, 0));
    StepFrames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.f, 1e-3f);

    // Recenter zeroes the axes at once, without a frame, though the finger is still down.
    stick->Recenter();
    EXPECT_EQ(stick->Direction(), Vec2(0.f));
    input().PushTouchMove(0, At({0, -400}) + Vec2(0, -60));
    StepFrames(1);
    EXPECT_EQ(stick->Direction(), Vec2(0.f));  // ignored until it lifts
    input().PushTouchUp(0, At({0, -400}));
    input().PushTouchUp(1, At({0, -400}));
    // This frame registers the lift, so the next press counts as a new one.
    StepFrames(1);
    input().PushTouchDown(0, At({0, -400}));
    StepFrames(1);
    input().PushTouchMove(0, At({0, -400}) + Vec2(75, 0));
    StepFrames(1);
    EXPECT_NEAR(stick->Horizontal(), 1.f, 1e-3f);
}

TEST_F(JoystickTest, KeysDriveTheAxesWhileNoFingerSteersAndHidingReleases) {
    input().PushKey(Key::A, true);
    StepFrames(1);
    EXPECT_EQ(stick->Direction(), Vec2(-1, 0));
    input().PushKey(Key::A, false);
    input().PushTouchDown(0, At({0, -400}));
    StepFrames(1);
    input().PushTouchMove(0, At({0, -400}) + Vec2(0, 40));
    StepFrames(1);
    EXPECT_GT(stick->Vertical(), 0.5f);
    // Hiding drops the hold at once, without a frame. The finger never lifts here, so showing the
    // stick again must not resume the old hold.
    stick->SetShown(false);
    EXPECT_EQ(stick->Direction(), Vec2(0.f));
    EXPECT_FALSE(stick->isHeld());
    stick->SetShown(true);
    StepFrames(1);
    EXPECT_FALSE(stick->isHeld());  // the finger from before is not picked up again
}

}  // namespace
}  // namespace engine
