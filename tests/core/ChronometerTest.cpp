/*
 * Checks the stopwatch's arithmetic on a hand-driven clock, then the on-screen label that prints
 * it in the configured style. The stopwatch is static and shared, so both tests reset it when they
 * finish.
 */
#include "core/Chronometer.h"

#include <gtest/gtest.h>

#include "platform/time/FakeClock.h"

namespace {

using vantro::GameToolkit::Chronometer;

TEST(Chronometer, StopwatchAndText) {
    engine::FakeClock clock;
    // The clock must be in place before the stopwatch reads time. It is a local object, so it is
    // uninstalled at the end, before it goes out of scope.
    engine::Clock::Install(&clock);
    Chronometer::Reset();
    EXPECT_EQ(Chronometer::GetTime(), " 0h 0m 0s 0ms");
    Chronometer::Start();
    clock.Advance(65.25);
    EXPECT_TRUE(Chronometer::IsRunning());
    EXPECT_EQ(Chronometer::GetTime(), " 0h 1m 5s 250ms");
    Chronometer::Stop();
    // Time that passes while stopped doesn't count: the total stays at 65.25 s, or 65250 ms.
    clock.Advance(30 * 3600.0);
    EXPECT_EQ(Chronometer::ElapsedMilliseconds(), 65250);
    Chronometer::Start();
    // Start resumes from the kept total, giving 25 h 1 m 5.25 s, and hours wrap at 24, so 25
    // prints as 1.
    clock.Advance(25 * 3600.0);
    EXPECT_EQ(Chronometer::GetTime(), " 1h 1m 5s 250ms");  // hours within the day
    Chronometer::Restart();
    EXPECT_EQ(Chronometer::ElapsedMilliseconds(), 0);
    Chronometer::Reset();
    EXPECT_FALSE(Chronometer::IsRunning());
    engine::Clock::Install(nullptr);
}

}  // namespace

#include "CoreTest.h"
#include "core/ChronometerGUIText.h"
#include "core/ChronometerSettingsData.h"

namespace {

using vantro::GameToolkit::ChronometerGUIText;
using vantro::GameToolkit::ChronometerSettingsData;

class ChronometerLabel : public CoreTest {};

TEST_F(ChronometerLabel, ShownOnlyWhenAskedWithTheSettingsStyle) {
    auto* gui = engine::GameObject::Create("Chrono")->AddComponent<ChronometerGUIText>();
    engine::Text* label = gui->textStyle.Get();
    ASSERT_NE(label, nullptr);
    StepFrames(1);
    EXPECT_FALSE(label->gameObject()->activeSelf());  // the shipped settings keep it hidden

    // Edits the shared settings object in place, and the label picks the new values up on its next
    // frame.
    ChronometerSettingsData& s = *ChronometerSettingsData::GetInstance();
    s.displayInGame = true;
    s.fontSize = 40;
    s.textColor = {1.f, 0.f, 0.f, 1.f};
    s.textAlignment = engine::TextAnchor::UpperLeft;
    Chronometer::Restart();
    clock.Advance(2.0);
    StepFrames(1);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->fontSize, 40.f);
    EXPECT_EQ(label->alignment, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(label->color, s.textColor);
    // Compares only up to the seconds, leaving the milliseconds out.
    EXPECT_EQ(label->text.substr(0, 9), " 0h 0m 2s");
    EXPECT_EQ(label->rectTransform()->rect().size.y, ChronometerGUIText::kHeight);
    Chronometer::Reset();
}

}  // namespace
