/*
 * Checks the exact text and level of logged lines by collecting them through a sink instead of
 * printing them. SetUp installs the sink before a case logs anything, and TearDown restores the
 * global log and clock settings, which would otherwise carry over into later tests.
 */
#include "core/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/time/FakeClock.h"

namespace {

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        // The lambda holds this fixture's address, so TearDown has to remove it before the fixture
        // is destroyed.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        engine::Log::SetEchoToStderr(true);
        engine::Clock::Install(nullptr);
    }
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

TEST_F(LoggerTest, MarkupIsExact) {
    Logger::Log("hi", LogColor::Orange, LogStyle::Bold, 14);
    Logger::Log("hi", LogColor::Red, LogStyle::Italic, 12);
    // A number is turned into text first, and the Normal style adds no tag around it.
    Logger::Log(2.5, LogColor::Blue, LogStyle::Normal, 10);
    Logger::LogError("bad");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "<size=14><color=Orange>\xE2\x98\xA2\xE2\x98\xA2 <b>hi</b></color></size>");
    EXPECT_EQ(lines[1].text, "<size=12><color=Red>\xE2\x98\xA2\xE2\x98\xA2 <i>hi</i></color></size>");
    EXPECT_EQ(lines[2].text, "<size=10><color=Blue>\xE2\x98\xA2\xE2\x98\xA2 2.5</color></size>");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[3].text, "\xE2\x8A\x98\xE2\x8A\x98 Error!\tbad");
    EXPECT_EQ(lines[3].level, engine::LogLevel::Error);
}

TEST_F(LoggerTest, TaskTimes) {
    engine::FakeClock clock;
    engine::Clock::Install(&clock);
    // No SetTime came first for this name, so the call logs an error instead of a duration.
    Logger::ShowTimeDifference("never");
    Logger::SetTime("load");
    // Only the fake clock moves, which makes the reported time exactly 1.5.
    clock.Advance(1.5);
    Logger::ShowTimeDifference("load");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "\xE2\x8A\x98\xE2\x8A\x98 Error!\tnever is not set before!");
    EXPECT_NE(lines[1].text.find("Task starts: load"), std::string::npos);
    EXPECT_NE(lines[1].text.find("<color=Orange>"), std::string::npos);
    EXPECT_NE(lines[2].text.find("Task finished: load - Time 1.5"), std::string::npos);
    EXPECT_NE(lines[2].text.find("<color=Green>"), std::string::npos);
}

}  // namespace
