/*
 * Checks when progress is written to the save file: not before a load, after the quit handlers,
 * and once when the player leaves the window. The tests change the global record, trigger a save
 * and read the resulting file as text. Loading first is essential, because it is what permits
 * saving at all.
 */
#include "app/SessionSaves.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/DesktopShell.h"
#include "app/HeadlessRunner.h"
#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace om {
namespace {

// A quit handler that copies level state into the record, as the level managers do.
struct CopiesOnQuit : engine::Component {
    void OnApplicationQuit() override { vantro::GlobalData::GameData()->MeteorParts = 41; }
};

class SessionSavesTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Starts each test with a record that does not count as loaded.
        vantro::GlobalData::Unload();
    }
    void TearDown() override {
        engine::Screen::Set(540, 960);
        EngineTest::TearDown();
        vantro::GlobalData::Unload();
    }
    std::string SaveText() const {
        std::ifstream in(dataDir.path() / "GameData.txt", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    GameData& data() { return *vantro::GlobalData::GameData(); }
};

// Saving an unloaded record would replace the player's real progress with defaults, so Save must
// refuse and leave no file behind.
TEST_F(SessionSavesTest, NothingIsWrittenBeforeTheSaveFileWasLoaded) {
    data().money = 5.f;
    EXPECT_FALSE(SessionSaves::Save("quit"));
    EXPECT_FALSE(std::filesystem::exists(dataDir.path() / "GameData.txt"));
}

TEST_F(SessionSavesTest, QuitSavesAfterTheQuitHandlersRan) {
    // The load also counts when there is no save file yet; from here on saving is allowed.
    SaveManager::LoadData(data());
    engine::GameObject::Create("Level")->AddComponent<CopiesOnQuit>();
    // The run ends by calling the quit handlers, so the 41 is in the record before Save writes it.
    HeadlessRunner::Run(runtime(), 3, dt);
    EXPECT_TRUE(SessionSaves::Save("quit"));
    EXPECT_NE(SaveText().find("\"MeteorParts\":41"), std::string::npos);
}

TEST_F(SessionSavesTest, LosingFocusOrMinimisingSavesOnceEach) {
    SaveManager::LoadData(data());
    DesktopShell shell(runtime());
    engine::WindowSettings ws;
    ws.hidden = true;
    ASSERT_TRUE(shell.Open(ws));
    int leaves = 0;
    DesktopShell::LoopOptions loop;
    loop.frames = 4;
    loop.fixedStep = true;
    loop.onLeave = [&] {
        ++leaves;
        SessionSaves::Save("the window lost focus");
    };
    // SDL copies the event into its queue, so a local one is enough. The events are pushed after
    // the window is open and wait there until Run reads them.
    auto push = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    data().money = 77.f;
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_MINIMIZED);  // still away: no second save
    EXPECT_EQ(shell.Run(loop), 0);
    EXPECT_EQ(leaves, 1);
    // The closing brace is part of the search, so a longer number such as 770 would not match.
    EXPECT_NE(SaveText().find("\"money\":77}"), std::string::npos);
}

}  // namespace
}  // namespace om
