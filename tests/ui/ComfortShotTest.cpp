// The pause and settings panels rendered offscreen.
#include <gtest/gtest.h>

#include "ComfortFixture.h"
#include "support/OffscreenGl.h"

namespace {

class ComfortShots : public ComfortTest {
protected:
    void SetUp() override {
        ComfortTest::SetUp();
        ASSERT_TRUE(gl.Open(runtime()));
    }
    void TearDown() override {
        if (GamePause* p = GamePause::Instance()) p->Resume();
        gl.Close();
        ComfortTest::TearDown();
    }
    engine::test::OffscreenGl gl;
};

TEST_F(ComfortShots, PauseAndSettingsPanels) {
    LoadBase();
    StepSeconds(0.3);
    PressKey(engine::Key::Escape);
    StepSeconds(0.4);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("comfort_pause_panel.png"));
    // The card's header blue is in the middle top of the screen.
    const auto header = gl.At(gl.width / 2, gl.height / 2 - 300);
    EXPECT_GT(header.b, header.r);
    GamePause::Instance()->OpenSettings();
    StepSeconds(0.4);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("comfort_settings_panel.png"));
}

}  // namespace
