/*
 * Checks the three ways a message leaves the log: rich-text tags stripped or turned into terminal
 * colours, lines written to a file, and lines handed to a sink. Log and Clock are driven through
 * static calls, so a test that changes the echo, the file, the sink or the clock has to put it
 * back at its end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/time/Clock.h"
#include "platform/time/FakeClock.h"
#include "support/TempDir.h"

namespace engine {
namespace {

TEST(RichText, TagsAreStrippedAndEverythingElseIsKept) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"<size=12><color=Orange>\xE2\x98\xA2\xE2\x98\xA2 <b>Task starts: x</b></color></size>",
         "\xE2\x98\xA2\xE2\x98\xA2 Task starts: x"},
        {"<i>a</i> <COLOR=#ff0000>b</color>", "a b"},
        {"a <3 b > c", "a <3 b > c"},          // not tags
        {"<bold>x</bold>", "<bold>x</bold>"},  // unknown tag names stay
        {"<color>x</color>", "<color>x"},      // a colour needs a value; its closing tag is still ours
        {"unclosed <b", "unclosed <b"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::StripTags(c.in), c.out) << c.in;
}

TEST(RichText, NestedStylesSurviveAnInnerClose) {
    const std::string red = "\x1b[38;2;255;0;0m", bold = "\x1b[1m", reset = "\x1b[0m";
    // A terminal reset clears colour and bold together, so closing the inner tag has to emit the
    // reset and then red again, or " c" would lose its colour.
    EXPECT_EQ(Log::TagsToAnsi("<color=red>a <b>b</b> c</color>"),
              red + "a " + bold + "b" + reset + red + " c" + reset);
    EXPECT_EQ(Log::TagsToAnsi("<color=Orange>x</color>"), "\x1b[38;2;255;165;0mx" + reset);
    EXPECT_EQ(Log::TagsToAnsi("<color=#00FF0080>g"),
              "\x1b[38;2;0;255;0mg" + reset);  // alpha ignored, left open
    EXPECT_EQ(Log::TagsToAnsi("<size=30>big</size>"), "big");
}

TEST(LogFile, LinesAreStampedStrippedAndThePreviousRunIsKept) {
    test::TempDir dir;
    FakeClock clock(DateTime::FromCivil(2024, 5, 6, 7, 8, 9));
    Clock::Install(&clock);
    Log::SetEchoToStderr(false);
    const std::string path = (dir.path() / "logs" / "orbit-miners.log").string();  // folder created
    ASSERT_TRUE(Log::SetFile(path));
    Log::Info("<b>first</b> run");
    // Opening the same path again moves the earlier file to ".1" and starts an empty one, which is
    // why each file read below holds a single line.
    ASSERT_TRUE(Log::SetFile(path));
    Log::Warn("second run");
    Log::Debug("below the level: dropped");
    EXPECT_EQ(Log::FilePath(), path);
    Log::SetFile("");
    Log::SetEchoToStderr(true);
    // The clock was installed by address and is a local, so the pointer must not outlast this
    // test.
    Clock::Install(nullptr);
    auto read = [](const std::string& p) {
        std::stringstream ss;
        ss << std::ifstream(p).rdbuf();
        return ss.str();
    };
    EXPECT_EQ(read(path), "2024-05-06T07:08:09.000Z [warning] second run\n");
    EXPECT_EQ(read(path + ".1"), "2024-05-06T07:08:09.000Z [info] first run\n");
}

TEST(LogSink, ASinkThatLogsDoesNotDeadlock) {
    Log::SetEchoToStderr(false);
    std::vector<std::string> seen;
    Log::SetSink([&](LogLevel, std::string_view m) {
        seen.emplace_back(m);
        // Logging from inside the sink would hang if a non-recursive lock were held during the
        // call. The test on "outer" ends the recursion: "inner" comes back through this sink and
        // matches nothing.
        if (m == "outer") Log::Info("inner");
    });
    Log::Info("outer");
    Log::SetSink(nullptr);
    Log::SetEchoToStderr(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
}  // namespace engine
