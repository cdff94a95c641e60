/*
 * Feeds hand-built SDL events to the input backend and reads the outcome from the input system. An
 * event is handled first, and a frame is then stepped before the state is checked. The screen is
 * fixed at 540 by 960, which makes the converted coordinates exact.
 */
#include "platform/sdl_gl/SdlInput.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Screen.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class SdlInputTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Set(540, 960);
        backend = std::make_unique<SdlInput>(*InputSystem::Current(), false);
    }
    void TearDown() override {
        // Goes before the base fixture, the reverse of the order in SetUp.
        backend.reset();
        EngineTest::TearDown();
    }
    InputSystem& in() { return *InputSystem::Current(); }
    std::unique_ptr<SdlInput> backend;
    SdlInput& sdl() { return *backend; }

    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

// SDL counts mouse pixels from the top, so y = 60 becomes 960 - 60 = 900. Fingers come as
// fractions of the window: x is 0.25 * 540 = 135 and y is 960 - 0.75 * 960 = 240.
TEST_F(SdlInputTest, MouseAndTouchArriveInBottomLeftPixels) {
    sdl().HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 40, 60));
    StepFrames(1);
    EXPECT_EQ(in().mouse().position, Vec2(40, 900));
    EXPECT_TRUE(in().mouse().down[0]);

    sdl().HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 40, 60));
    // The finger id needs more than 32 bits; the touch is then looked up by index, not by this id.
    sdl().HandleEvent(Finger(SDL_FINGERDOWN, 0x7fff00001234LL, 0.25f, 0.75f));
    StepFrames(1);
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).position, Vec2(135, 240));
}

TEST_F(SdlInputTest, TouchEmulatedMouseAndKeyRepeatsAreIgnored) {
    // SDL marks mouse events it makes out of touches with this id. Taking them would count one
    // touch twice.
    sdl().HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_D;
    sdl().HandleEvent(key);
    StepFrames(1);
    EXPECT_FALSE(in().mouse().down[0]);
    EXPECT_TRUE(in().GetKeyDown(Key::D));
    // A held key sends further key-downs with this flag set. They must not look like a new press,
    // while the key stays held because no key-up came.
    key.key.repeat = 1;
    sdl().HandleEvent(key);
    StepFrames(1);
    EXPECT_FALSE(in().GetKeyDown(Key::D));
    EXPECT_TRUE(in().GetKey(Key::D));
}

// SDL places 0 after 9, so both ends of the digit row are checked. The keypad Enter shares a key
// with the main one, and a key without a mapping gives None.
TEST_F(SdlInputTest, ScancodesMapByPosition) {
    EXPECT_EQ(SdlInput::MapScancode(SDL_SCANCODE_W), Key::W);
    EXPECT_EQ(SdlInput::MapScancode(SDL_SCANCODE_0), Key::Alpha0);
    EXPECT_EQ(SdlInput::MapScancode(SDL_SCANCODE_9), Key::Alpha9);
    EXPECT_EQ(SdlInput::MapScancode(SDL_SCANCODE_F12), Key::F12);
    EXPECT_EQ(SdlInput::MapScancode(SDL_SCANCODE_LEFT), Key::Left);
    EXPECT_EQ(SdlInput::MapScancode(SDL_SCANCODE_KP_ENTER), Key::Enter);
    EXPECT_EQ(SdlInput::MapScancode(SDL_SCANCODE_CAPSLOCK), Key::None);
}

}  // namespace
}  // namespace engine
