#include "core/Chronometer.h"

#include <gtest/gtest.h>

#include "platform/time/FakeClock.h"

namespace {

using vantro::GameToolkit::Chronometer;

TEST(Chronometer, StopwatchAndText) {
    engine::FakeClock clock;
    engine::Clock::Install(&clock);
    Chronometer::Reset();
    EXPECT_EQ(Chronometer::GetTime(), " 0h 0m 0s 0ms");
    Chronometer::Start();
    clock.Advance(65.25);
    EXPECT_TRUE(Chronometer::IsRunning());
    EXPECT_EQ(Chronometer::GetTime(), " 0h 1m 5s 250ms");
    Chronometer::Stop();
    clock.Advance(30 * 3600.0);
    EXPECT_EQ(Chronometer::ElapsedMilliseconds(), 65250);
    Chronometer::Start();
    clock.Advance(25 * 3600.0);
    EXPECT_EQ(Chronometer::GetTime(), " 1h 1m 5s 250ms");  // hours within the day
    Chronometer::Restart();
    EXPECT_EQ(Chronometer::ElapsedMilliseconds(), 0);
    Chronometer::Reset();
    EXPECT_FALSE(Chronometer::IsRunning());
    engine::Clock::Install(nullptr);
}

}  // namespace
