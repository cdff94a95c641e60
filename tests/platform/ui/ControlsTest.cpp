/*
 * Queues touch and mouse input, steps frames and checks what buttons, toggles and groups make of
 * it. The fixture builds one canvas with a button in its centre and counts the clicks. Each test
 * then covers, disables or presses that button, or adds a toggle beside it. Changes of look are
 * given time to finish before they are measured. The last test needs no scene and checks how an
 * event treats listeners that change during a call.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "UiTestFixture.h"

namespace engine {
namespace {

class ControlsTest : public test::UiTest {
protected:
    // The base set-up comes first because the canvas is created in the scene it prepares. The
    // button is 300 x 120 around the centre, so it reaches 150 to each side and 60 up and down.
    // Test positions are offsets from that centre.
    void SetUp() override {
        UiTest::SetUp();
        canvas = UiFactory::CreateCanvas("C");
        button = UiFactory::CreateButton("Buy", canvas->transform(), "BUY", Color(0.2f, 0.7f, 0.3f, 1.f));
        button->rectTransform()->Place(Vec2(0.5f), {300, 120});
        button->onClick.AddListener([this] { ++clicks; });
        StepFrames(1);
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ControlsTest, ButtonClickFiresOnceAndOnlyOverTheButton) {
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    StepFrames(3);
    EXPECT_EQ(clicks, 1);

    Tap(At({400, 0}));  // beside it
    EXPECT_EQ(clicks, 1);

    // Pressed on it, released off it: no click.
    input().PushTouchDown(1, At({0, 0}));
    StepFrames(1);
    EXPECT_TRUE(button->isPressed());
    input().PushTouchUp(1, At({0, 400}));
    StepFrames(1);
    EXPECT_EQ(clicks, 1);

    // The mouse clicks the same way, even within one frame.
    input().PushMouseButton(MouseButton::Left, true, At({10, 10}));
    // Press and release are both queued before a single frame is stepped, so the click is lost if
    // only the final button state is looked at.
    input().PushMouseButton(MouseButton::Left, false, At({10, 10}));
    StepFrames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, NotThroughABlockingPanelButThroughAPassingGroup) {
    // Created after the button on the same canvas, so it lies on top and covers it fully. An alpha
    // of 0 does not let presses through.
    Image* cover = Box("Cover", canvas->transform(), {0, 0}, {600, 600});
    cover->color.a = 0.f;
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());

    CanvasGroup* g = cover->gameObject()->AddComponent<CanvasGroup>();
    g->blocksRaycasts = false;
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, DisabledButtonsAndGroupsDoNotClickAndLookDisabled) {
    button->interactable = false;
    // Gives the tint time to change before it is measured.
    StepSeconds(0.3);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(button->rectTransform()->subtreeTint().r, 0.7f);  // greyed, label included
    EXPECT_LT(button->rectTransform()->subtreeTint().a, 1.f);

    button->interactable = true;
    CanvasGroup* g = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The group sits on the canvas, so it switches off the button below it although the button's
    // own flag is true again.
    g->interactable = false;
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    g->interactable = true;
    StepSeconds(0.5);
    EXPECT_EQ(button->rectTransform()->subtreeTint(), Color(1.f));
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, PressFeedbackShrinksWhileHeld) {
    input().PushTouchDown(0, At({0, 0}));
    StepSeconds(0.3);
    EXPECT_NEAR(button->rectTransform()->visualScale(), button->pressedScale, 1e-3f);
    // Asks about one pointer, while the call without an argument asks about any. After the
    // release, pointer 0 no longer counts as over the UI.
    EXPECT_TRUE(ui().IsPointerOverUi(0));
    EXPECT_TRUE(ui().IsPointerOverUi());
    input().PushTouchUp(0, At({0, 0}));
    StepSeconds(0.3);
    EXPECT_NEAR(button->rectTransform()->visualScale(), 1.f, 1e-3f);
    EXPECT_FALSE(ui().IsPointerOverUi(0));
}

TEST_F(ControlsTest, PressesOutsideTheUiAreTheGames) {
    input().PushTouchDown(0, At({0, 600}));
    StepFrames(1);
    EXPECT_FALSE(ui().IsPointerOverUi());
    input().PushTouchUp(0, At({0, 600}));
    // Queued in the same frame as the release of pointer 0, so each pointer has to be tracked by
    // its own id.
    input().PushTouchDown(1, At({0, 0}));
    StepFrames(1);
    EXPECT_TRUE(ui().IsPointerOverUi(1));
}

TEST_F(ControlsTest, ToggleNotifiesOnlyRealChangesAndNotWhenSetQuietly) {
    Toggle* t = UiFactory::CreateToggle("Haptics", canvas->transform(), true);
    t->rectTransform()->Place(Vec2(0.5f), {80, 80}, {0, 300});
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool v) { heard.push_back(v); });
    StepFrames(1);
    ASSERT_TRUE(t->graphic.Get());
    EXPECT_TRUE(t->graphic->enabled());

    Tap(At({0, 300}));
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(t->graphic->enabled());
    t->SetIsOnWithoutNotify(true);
    t->SetIsOn(true);
    Tap(At({0, 300}));
    // Only the two taps are heard, and both turn the toggle off. The quiet set changes it back to
    // on without a call, and SetIsOn(true) then finds nothing to change.
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

TEST(UiEventTest, ListenersAddedOrRemovedDuringInvokeTakeEffectNextTime) {
    UiEvent<> e;
    std::vector<int> calls;
    // Declared first because the first listener captures it by reference, before the handle it
    // will hold exists.
    UiEvent<>::Handle second = 0;
    e.AddListener([&] {
        calls.push_back(1);
        e.RemoveListener(second);
        e.AddListener([&] { calls.push_back(3); });
    });
    second = e.AddListener([&] { calls.push_back(2); });
    e.Invoke();
    // The removed listener is already skipped in this call, while the one added during the call
    // waits for the next.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    e.RemoveListener(9999);  // unknown handles are ignored
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    // Each of the two calls added a listener: the first one plus two added ones make 3.
    EXPECT_EQ(e.listenerCount(), 3);
}

}  // namespace
}  // namespace engine
