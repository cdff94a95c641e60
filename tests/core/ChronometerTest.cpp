#include "core/Chronometer.h"

#include <gtest/gtest.h>

namespace {

using vantro::GameToolkit::Chronometer;

Chronometer::Clock::time_point fakeNow;

TEST(Chronometer, StopwatchAndText) {
    Chronometer::now = [] { return fakeNow; };
    Chronometer::Reset();
    EXPECT_EQ(Chronometer::GetTime(), " 0h 0m 0s 0ms");
    Chronometer::Start();
    fakeNow += std::chrono::milliseconds(65250);
    EXPECT_TRUE(Chronometer::IsRunning());
    EXPECT_EQ(Chronometer::GetTime(), " 0h 1m 5s 250ms");
    Chronometer::Stop();
    fakeNow += std::chrono::hours(30);
    EXPECT_EQ(Chronometer::ElapsedMilliseconds(), 65250);
    Chronometer::Start();
    fakeNow += std::chrono::hours(25);
    EXPECT_EQ(Chronometer::GetTime(), " 1h 1m 5s 250ms");  // hours within the day
    Chronometer::Restart();
    EXPECT_EQ(Chronometer::ElapsedMilliseconds(), 0);
    Chronometer::Reset();
    EXPECT_FALSE(Chronometer::IsRunning());
    Chronometer::now = &Chronometer::Clock::now;
}

}  // namespace
