/*
 * Checks how command-line options turn into a frame budget and how the desktop shell runs the game
 * loop in a hidden window. The shell tests open it on the fixture's runtime, run a few fixed steps
 * and look at the exit code, the screenshot and the quit hooks. The screen size and the SDL driver
 * variable are shared by the whole process, so the fixture takes care of both.
 */
#include "app/DesktopShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "platform/render/RenderSystem.h"
#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace om {
namespace {

TEST(AppOptionsTest, ParsesTheCommandLine) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        long long frames;
        std::string shot;
    } cases[] = {
        {{"--headless", "--frames", "30"}, true, 30, ""},
        {{"--screenshot", "out.png"}, true, 60, "out.png"},  // a screenshot run defaults to 60 frames
        {{"--screenshot", "a.png", "--frames", "5", "--size", "300x500"}, true, 5, "a.png"},
        {{"--frames", "-3"}, false, 0, ""},
        {{"--frames", "12x"}, false, 0, ""},
        {{"--size", "10x10"}, false, 0, ""},
        {{"--screenshot"}, false, 0, ""},
        {{"--bogus"}, false, 0, ""},
    };
    for (const auto& c : cases) {
        // Slot 0 is the program name, as in a real argv, so the options start at index 1.
        std::vector<char*> argv{const_cast<char*>("orbit-miners")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        AppOptions o;
        bool ok = AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), o);
        EXPECT_EQ(ok, c.ok) << c.args[0];
        // Budget and path are compared only after a successful parse; the values in the refused
        // rows are fillers.
        if (ok && c.ok) {
            EXPECT_EQ(o.FrameBudget(1.f / 60.f), c.frames) << c.args[0];
            EXPECT_EQ(o.screenshot, c.shot);
        }
    }
    AppOptions o;
    o.seconds = 2.0;
    // Seconds alone set the budget: 2.0 s at 1/60 s per frame is 120 frames.
    EXPECT_EQ(o.FrameBudget(1.f / 60.f), 120);
}

struct QuitProbe : engine::Component {
    // Must be set before the application quits, and the counter it points to must outlive the run.
    int* quits = nullptr;
    void OnApplicationQuit() override { ++*quits; }
};

class DesktopShellTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A driver chosen by the caller wins; otherwise the tests need no real display. The
        // variable stays set for later tests in this process.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    void TearDown() override {
        // Opening a window changes the global screen size, 270 wide in one test, so the portrait
        // size is put back for the next one.
        engine::Screen::Set(540, 960);
        EngineTest::TearDown();
    }
};

TEST_F(DesktopShellTest, ScreenshotRunWritesTheLastFrameAndRunsQuitHooks) {
    int quits = 0;
    engine::GameObject::Create("Probe")->AddComponent<QuitProbe>()->quits = &quits;
    const char* dir = std::getenv("OM_BUILD_DIR");
    std::string path = std::string(dir ? dir : ".") + "/screenshots/shell_empty.png";
    // Removes the picture of an earlier run, so that finding the file afterwards proves this run
    // wrote it.
    std::filesystem::remove(path);
    {
        // The shell lives in its own block because its destruction gives the renderer back, which
        // is checked right after the block.
        DesktopShell shell(runtime());
        engine::WindowSettings ws;
        ws.hidden = true;
        ws.width = 270;
        ws.height = 480;
        ASSERT_TRUE(shell.Open(ws));
        EXPECT_STREQ(runtime().GetSystem<engine::RenderSystem>()->backend().name(), "gl");
        EXPECT_EQ(engine::Screen::width(), 270);
        DesktopShell::LoopOptions loop;
        loop.frames = 3;
        loop.screenshot = path;
        loop.fixedStep = true;
        EXPECT_EQ(shell.Run(loop), 0);
        EXPECT_EQ(runtime().TimeData().frameCount, 3u);
        EXPECT_EQ(quits, 1);
    }
    // Closing hands the renderer back its headless backend.
    EXPECT_STREQ(runtime().GetSystem<engine::RenderSystem>()->backend().name(), "null");
    ASSERT_TRUE(std::filesystem::exists(path));
    // More than 100 bytes rules out a file that was created but left empty.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    runtime().Step(dt);  // headless again: still steps fine
}

TEST_F(DesktopShellTest, UnwritableScreenshotFailsTheRun) {
    DesktopShell shell(runtime());
    engine::WindowSettings ws;
    ws.hidden = true;
    ASSERT_TRUE(shell.Open(ws));
    DesktopShell::LoopOptions loop;
    loop.frames = 1;
    // No directory can be created under /proc, not even by root, so the write fails on whatever
    // account runs the test.
    loop.screenshot = "/proc/no/such/dir/shot.png";
    loop.fixedStep = true;
    EXPECT_EQ(shell.Run(loop), 1);
    EXPECT_FALSE(errors.empty());
}

}  // namespace
}  // namespace om
