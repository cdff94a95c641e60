// The command line and the start-up of the real executable, run as a player
// or a script would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppOptions.h"
#include "app/GameStartup.h"
#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "platform/log/Log.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace om {
namespace {

struct GameRun {
    // Stays -1 when the process could not be started or ended without an exit status, so it never
    // matches an expected code.
    int code = -1;
    std::string out;  // stdout and stderr together
};

// The build directory comes from OM_BUILD_DIR; without it the path is taken relative to the
// current directory.
std::string Binary() {
    const char* dir = std::getenv("OM_BUILD_DIR");
    return std::string(dir ? dir : ".") + "/src/orbit-miners";
}

// Runs the game with `env` in front (for example "env -u DISPLAY"), at most 60 s.
GameRun Game(const std::string& env, const std::string& args) {
    // The `env` prefix comes first so that its changes reach both timeout and the game. A hung
    // game is ended by timeout, which then exits with 124, so a hang shows up as a wrong code
    // instead of blocking the tests.
    const std::string cmd = env + " timeout 60 " + Binary() + " " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    // WEXITSTATUS only has a meaning after a normal exit, hence the check before it.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// SDL_VIDEODRIVER is removed along with the display variables, so a driver forced in the calling
// environment cannot stand in for the missing display.
const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR";

// A file that cannot be opened gives an empty string, which makes the caller's text searches fail
// rather than throw.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Calls the parser directly, without starting a process, so a refusal can be checked for both its
// return value and its message on stderr.
TEST(CommandLine, OutOfRangeAndMalformedValuesAreRefused) {
    // The rows cover different ways to fail. 99999999999999999999 does not fit in 64 bits, while
    // 10000000000001 does and must still be refused as out of range; "1e3" and "2s" must not be
    // accepted for their leading digits.
    const char* bad[][2] = {
        {"--seconds", "inf"},
        {"--seconds", "1e300"},
        {"--seconds", "nan"},
        {"--seconds", "-1"},
        {"--seconds", "2s"},
        {"--frames", "99999999999999999999"},
        {"--frames", "-5"},
        {"--frames", "1e3"},
        {"--frames", "10000000000001"},
        {"--seed", "-1"},
        {"--seed", "99999999999999999999999"},
        {"--size", "540"},
        {"--size", "10x10"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(std::string(b[0]) + " " + b[1]);
        const char* argv[] = {"orbit-miners", b[0], b[1]};
        AppOptions o;
        // The capture is ended by GetCapturedStderr in the same round; a second capture may not
        // start while one is running.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(AppOptions::Parse(3, const_cast<char**>(argv), o));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("bad value"), std::string::npos);
    }
    // The bounds themselves are fine, and a run of seconds becomes its frames.
    const std::string maxFrames = std::to_string(AppOptions::kMaxFrames);
    const char* good[] = {"orbit-miners", "--seconds", "2.5", "--frames", maxFrames.c_str(), "--seed", "0"};
    AppOptions o;
    ASSERT_TRUE(AppOptions::Parse(7, const_cast<char**>(good), o));
    EXPECT_EQ(o.frames, AppOptions::kMaxFrames);
    // With a frame count given, the seconds would not decide the budget. Setting it back to -1
    // lets them: 2.5 s at 1/60 s per frame is 150 frames.
    o.frames = -1;
    EXPECT_EQ(o.FrameBudget(1.f / 60.f), 150);
}

TEST(CommandLine, TheExecutableRefusesBadValuesWithAnErrorCode) {
    const GameRun r = Game("", "--headless --seconds inf");
    // A bad command line exits with 2, which scripts can tell from the 1 of a run that was started
    // and failed.
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("bad value for --seconds: inf"), std::string::npos) << r.out;
}

// Every scene name has to appear in the help text, so a renamed scene must be changed here as
// well.
TEST(CommandLine, HelpListsTheScenes) {
    const GameRun r = Game("", "--help");
    EXPECT_EQ(r.code, 0);
    for (const char* scene : {"Splash", "BaseLevel_1", "BaseLevel_2", "SurvivorLevel_1", "SurvivorLevel_2"})
        EXPECT_NE(r.out.find(scene), std::string::npos) << scene << "\n" << r.out;
}

TEST(CommandLine, WithoutADisplayAWindowedRunSaysSoInOneLineAndFails) {
    engine::test::TempDir data("om-cli");
    const GameRun r = Game(kNoDisplay, "--data-dir " + data.path().string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    // Exactly one newline in the joined output means that no library warning or log line slipped
    // in beside the message.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    // A forced offscreen driver is no display either.
    const GameRun forced = Game("env SDL_VIDEODRIVER=offscreen", "--data-dir " + data.path().string());
    EXPECT_EQ(forced.code, 1) << forced.out;
}

// The same environment that stops a windowed run must not stop a screenshot run, since that one
// needs no visible window.
TEST(CommandLine, WithoutADisplayAScreenshotRendersOffscreenWithoutAlarms) {
    engine::test::TempDir data("om-cli");
    const std::string shot = (data.path() / "shot.png").string();
    const GameRun r = Game(kNoDisplay, "--screenshot " + shot + " --frames 3 --data-dir " + data.path().string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The variable was removed on purpose, and a complaint about it would alarm a user although
    // the run succeeds.
    EXPECT_EQ(r.out.find("XDG_RUNTIME_DIR"), std::string::npos) << r.out;
}

TEST(CommandLine, UnknownSceneFailsAndNamesTheScenes) {
    engine::test::TempDir data("om-cli");
    // The two-frame limit keeps the run short even if the unknown scene were accepted by mistake.
    const GameRun r = Game("", "--headless --frames 2 --scene Nowhere --data-dir " + data.path().string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("BaseLevel_1"), std::string::npos) << r.out;
}

// Runs start-up code against the fixture's own data directory, dropping the global progress record
// before and after each test so that no values leak between them.
class StartupTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vantro::GlobalData::Unload();
    }
    void TearDown() override {
        engine::Log::SetFile("");
        EngineTest::TearDown();
        vantro::GlobalData::Unload();
    }
};

TEST_F(StartupTest, PrepareWithASceneLoadsTheRecordBeforeTheSceneOpens) {
    GameData& record = *vantro::GlobalData::GameData();
    record.money = 77.f;
    ASSERT_TRUE(SaveManager::SaveData(record));
    // Drops the record in memory, so the 77 found below can only have come from the file.
    vantro::GlobalData::Unload();
    ASSERT_TRUE(GameStartup::Prepare(runtime(), dataDir.path().string(), "BaseLevel_1"));
    EXPECT_TRUE(SaveManager::HasLoaded(*vantro::GlobalData::GameData()));
    EXPECT_FLOAT_EQ(vantro::GlobalData::GameData()->money, 77.f);
}

TEST_F(StartupTest, ASceneOpenedDirectlyPlaysOnTheSavedRecordAndKeepsIt) {
    GameData& record = *vantro::GlobalData::GameData();
    record.money = 1234.f;
    record.levelTextValue = 7;
    ASSERT_TRUE(SaveManager::SaveData(record));
    // The game runs as a separate process on the same data directory and shares nothing with this
    // test but the save file. It must load the record, play 30 frames and write it again on quit.
    const GameRun r =
        Game("", "--headless --frames 30 --scene BaseLevel_1 --data-dir " + dataDir.path().string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("progress saved (quit)"), std::string::npos) << "the record was not loaded:\n"
                                                                      << r.out;
    // Read after the game has ended, so this is the text left by its last save, not necessarily
    // the one written above.
    const std::string saved = Read(dataDir.path() / "GameData.txt");
    EXPECT_NE(saved.find("\"money\":1234"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"levelTextValue\":7"), std::string::npos) << saved;
}

}  // namespace
}  // namespace om
