/*
 * These tests push raw events and then step a frame, which turns them into the state that the
 * static Input calls report. Down and up edges last for one frame, while held state stays until a
 * release. The first finger also drives the left mouse button and the mouse position, so touch and
 * mouse are checked together. Nothing pushed is visible before the next step.
 */
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class InputSystemTest : public test::EngineTest {
protected:
    InputSystem& in() { return *InputSystem::Current(); }
};

TEST_F(InputSystemTest, PressAndReleaseWithinOneFrameKeepBothEdges) {
    in().PushKey(Key::Space, true);
    in().PushKey(Key::Space, false);
    in().PushMouseButton(MouseButton::Left, true, {10, 20});
    in().PushMouseButton(MouseButton::Left, false, {10, 20});
    // Both events land in the same frame. The edges must survive although the key is already up
    // again, or a quick tap between two frames would be lost.
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputSystemTest, HeldKeyHasOneDownEdgeThenStaysHeld) {
    in().PushKey(Key::W, true);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    StepFrames(3);
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    // This is what key repeat looks like; the key is already held, so no second down edge may
    // appear.
    in().PushKey(Key::W, true);  // a repeated down is no new press
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    in().PushKey(Key::W, false);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));
}

TEST_F(InputSystemTest, TapWithinOneFrameReportsBeganThenEnded) {
    in().PushTouchDown(7, {100, 200});
    // A touch has one phase per frame, so the end waits for the next frame and the touch
    // disappears one frame later. The mouse button can show both edges at once and does so in the
    // first frame.
    in().PushTouchUp(7, {104, 200});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(104, 200));
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, MultiTouchTracksFingersAndOnlyTheFirstDrivesTheMouse) {
    in().PushTouchDown(1, {10, 10});
    StepFrames(1);
    in().PushTouchDown(2, {300, 300});
    in().PushTouchMove(1, {20, 15});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The change since the last frame: 20 - 10 and 15 - 10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 5));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // the second finger is no new primary press
    EXPECT_EQ(Input::mousePosition(), Vec2(20, 15));

    in().PushTouchUp(1, {20, 15});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Finger 1 is listed as ended for one frame and then dropped. Finger 2 moves to index 0, so
    // code that follows a finger must use fingerId and not the index.
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButton(0));  // finger 2 did not become primary mid-gesture
}

TEST_F(InputSystemTest, FocusLossReleasesEverythingHeld) {
    in().PushKey(Key::A, true);
    in().PushTouchDown(3, {5, 5});
    in().PushGamepadConnected(true);
    in().PushGamepadButton(GamepadButton::South, true);
    in().PushGamepadAxis(GamepadAxis::LeftX, 0.8f);
    // Two frames let the down edges pass, so what follows is plain held state.
    StepFrames(2);
    in().PushFocusLost();
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    EXPECT_FALSE(Input::GetKey(Key::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Canceled, not Ended, so an interrupted gesture can be told from a finished one.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.f);
}

TEST_F(InputSystemTest, MoveAxesFromKeysAndStick) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        Vec2 stick;
        Vec2 expected;
    };
    // One over the square root of two, so that two keys together are no faster than one.
    const float d = 0.70710678f;
    // The stick rows fit a dead zone of 0.2 with the rest stretched to the full range: (0.6 - 0.2)
    // / (1 - 0.2) = 0.5. The drift row has a length of about 0.18 and falls inside it.
    const std::vector<Case> cases = {
        {"nothing", {}, {0, 0}, {0, 0}},
        {"W", {Key::W}, {0, 0}, {0, 1}},
        {"arrow left", {Key::Left}, {0, 0}, {-1, 0}},
        {"diagonal is unit length", {Key::D, Key::S}, {0, 0}, {d, -d}},
        {"opposite keys cancel", {Key::A, Key::D}, {0, 0}, {0, 0}},
        {"stick drift is dead", {}, {0.15f, 0.1f}, {0, 0}},
        {"full stick", {}, {0, 1}, {0, 1}},
        {"half stick rescaled", {}, {0.6f, 0}, {0.5f, 0}},
        {"keys win over the stick", {Key::Up}, {1, 0}, {0, 1}},
    };
    in().PushGamepadConnected(true);
    for (const Case& c : cases) {
        for (Key k : c.keys) in().PushKey(k, true);
        // Both axes are pushed in each case, zeros included, because an axis keeps its last value
        // and would carry over.
        in().PushGamepadAxis(GamepadAxis::LeftX, c.stick.x);
        in().PushGamepadAxis(GamepadAxis::LeftY, c.stick.y);
        StepFrames(1);
        const Vec2 v = Input::GetMoveAxes();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.name;
        // These releases wait in the queue for the next case's step. They come before its presses,
        // so D, used in two cases running, ends up held again.
        for (Key k : c.keys) in().PushKey(k, false);
    }
}

}  // namespace
}  // namespace engine
