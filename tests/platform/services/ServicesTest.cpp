/*
 * Checks the analytics and haptics services. The file sink is run against real files in the data
 * directory and its output parsed back, including a second sink on the same file and a path that
 * cannot be opened. The other tests go through the current sink and backend and look at what the
 * fixture recorded, with frames stepped to let a pattern run out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/AnalyticsSink.h"
#include "platform/services/HapticsBackend.h"
#include "platform/services/JsonLinesAnalyticsSink.h"
#include "platform/storage/Storage.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class Services : public test::EngineTest {};

// A file that cannot be opened gives an empty list, while a line that is not JSON throws and so
// fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST_F(Services, JsonLinesSinkAppendsOneStampedObjectPerEvent) {
    clock.Set(DateTime::FromCivil(2024, 3, 2, 10, 0, 0));
    {
        JsonLinesAnalyticsSink sink;  // in the data directory
        EXPECT_EQ(sink.File(), Storage::PathInDataDir("analytics.jsonl"));
        sink.LevelStarted(3);
        // Moves the stamp of the next event from 10:00:00.000 to 10:00:01.500.
        clock.Advance(1.5);
        sink.Transaction("Money", 3, 12, 2, "meteor_income");
    }
    JsonLinesAnalyticsSink again;  // a later run appends
    again.LevelFailed(3);
    auto lines = ReadLines(Storage::PathInDataDir("analytics.jsonl"));
    // Two lines from the first sink and one from the second: reopening must not truncate the file.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (nlohmann::json{
                            {"time", "2024-03-02T10:00:00.000Z"}, {"event", "level_started"}, {"level", 3}}));
    EXPECT_EQ(lines[1], (nlohmann::json{{"time", "2024-03-02T10:00:01.500Z"},
                                        {"event", "transaction"},
                                        {"level", 3},
                                        {"type", "Money"},
                                        {"amount", 12},
                                        {"finalAmount", 2},
                                        {"source", "meteor_income"}}));
    EXPECT_EQ(lines[2]["event"], "level_failed");
}

TEST_F(Services, JsonLinesSinkThatCannotOpenItsFileLogsOnceAndDrops) {
    // A plain file stands where the sink needs a folder, so opening the path fails.
    ASSERT_TRUE(Storage::WriteText(Storage::PathInDataDir("blocker"), "a file, not a folder"));
    JsonLinesAnalyticsSink sink(Storage::PathInDataDir("blocker/analytics.jsonl"));
    sink.LevelStarted(1);
    sink.LevelStarted(2);
    // Two events but one error: the failure is not logged again for each dropped event.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("blocker/analytics.jsonl"), std::string::npos);
}

TEST_F(Services, FixtureRecordsWhatTheGameSends) {
    AnalyticsSink::Current().LevelCompleted(7);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].kind, AnalyticsKind::LevelCompleted);
    EXPECT_EQ(analytics.events[0].level, 7);
}

TEST_F(Services, HapticsPlayWhileEnabledAndForTheirDuration) {
    HapticsBackend& h = HapticsBackend::Current();
    h.Play({0.2f, 1.7f});
    ASSERT_EQ(haptics.played.size(), 1u);
    EXPECT_EQ(haptics.played[0], (HapticPattern{0.2f, 1.f}));  // strength clamped
    EXPECT_TRUE(h.IsPlaying());
    StepFrames(6);  // 0.1 s
    EXPECT_TRUE(h.IsPlaying());
    // Six frames are 0.1 s, so 0.2 s lasts 12 frames. This brings the total to 13, one past the
    // end.
    StepFrames(7);
    EXPECT_FALSE(h.IsPlaying());

    h.Play({1.f, 0.5f});
    h.SetEnabled(false);  // stops the running pattern
    EXPECT_FALSE(h.IsPlaying());
    h.Play({1.f, 0.5f});
    // Still 2: the call made while disabled never reached the recorder.
    EXPECT_EQ(haptics.played.size(), 2u);
    // Enabled again so that the durations below are refused for their values, not because of the
    // switch.
    h.SetEnabled(true);

    // Zero, negative, NaN and far too long: each is dropped with a warning of its own.
    for (float bad : {0.f, -1.f, std::nanf(""), 1e9f}) h.Play({bad, 0.5f});
    EXPECT_EQ(haptics.played.size(), 2u);
    EXPECT_EQ(warnings.size(), 4u);
}

}  // namespace
}  // namespace engine
