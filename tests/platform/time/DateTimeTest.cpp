/*
 * Checks calendar dates held as ticks, their text form, and the stopwatch. A date is one 64-bit
 * number of 100 ns ticks since year 1, and its binary form puts the kind in the top two bits, so
 * the tests build dates, encode them and parse them back. Text that does not decode to a valid
 * date must be refused without touching the output. A fake clock supplies the time, so elapsed
 * values are exact.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/FakeClock.h"
#include "platform/time/Stopwatch.h"

namespace engine {
namespace {

TEST(DateTime, CalendarAnchors) {
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::FromCivil(2024, 1, 1).Ticks(), 638396640000000000);
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29, 13, 45, 30, 250).Ticks(),
              DateTime::FromCivil(2024, 2, 29).Ticks() +
                  (13 * 3600 + 45 * 60 + 30) * DateTime::kTicksPerSecond +
                  250 * DateTime::kTicksPerMillisecond);
    // A millisecond is 10,000 ticks, so the last one of year 9999 starts 9,999 ticks before the
    // maximum.
    EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::kMaxTicks - 9999);
    // 2023 is no leap year; an impossible date gives tick 0.
    EXPECT_EQ(DateTime::FromCivil(2023, 2, 29).Ticks(), 0);  // no such day
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29, 13, 45, 30, 250).ToIsoString(), "2024-02-29T13:45:30.250Z");
}

TEST(DateTime, BinaryFormCarriesTheKindInTheTopBits) {
    const std::int64_t t = DateTime::FromCivil(2024, 1, 1).Ticks();
    EXPECT_EQ(DateTime(t, DateTimeKind::Utc).ToBinary(), t | 0x4000000000000000LL);
    EXPECT_EQ(DateTime(t, DateTimeKind::Unspecified).ToBinary(), t);
    // The UTC bit is 4611686018427387904; adding the ticks 638396640000000000 gives this number.
    EXPECT_EQ(DateTime(t, DateTimeKind::Utc).ToBinaryString(), "5250082658427387904");
}

TEST(DateTime, TimeStampRoundTripsThroughItsText) {
    FakeClock clock(DateTime::FromCivil(2031, 7, 14, 8, 5, 9, 321));
    // 4.2 microseconds are 42 ticks.
    clock.Advance(0.0000042);  // sub-millisecond ticks survive too
    const DateTime now = clock.UtcNow();
    DateTime back;
    ASSERT_TRUE(DateTime::TryParseBinary(now.ToBinaryString(), back));
    EXPECT_EQ(back, now);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
}

TEST(DateTime, LocalKindStoresUtcTicksAndReadsBackAsTheSameMoment) {
    const char* old = std::getenv("TZ");
    // Copied because the setenv below may invalidate the pointer from getenv.
    std::string saved = old ? old : "";
    setenv("TZ", "XYZ-2", 1);  // UTC+2, no zone database needed
    // Makes the C library read the changed variable.
    tzset();
    DateTime local = DateTime::FromCivil(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Local);
    std::int64_t bin = local.ToBinary();
    EXPECT_LT(bin, 0);  // bit 63 set: the text starts with "-"
    // The mask drops the two kind bits and leaves the ticks: noon at UTC+2 is stored as 10:00 UTC.
    EXPECT_EQ(static_cast<std::int64_t>(static_cast<std::uint64_t>(bin) & 0x3FFFFFFFFFFFFFFFULL),
              DateTime::FromCivil(2024, 6, 1, 10).Ticks());
    DateTime back;
    ASSERT_TRUE(DateTime::TryParseBinary(local.ToBinaryString(), back));
    EXPECT_EQ(back, local);
    // 10:00 UTC less 9:00 UTC is one hour, although the value was built from 12:00 local time.
    EXPECT_DOUBLE_EQ(back.SecondsSince(DateTime::FromCivil(2024, 6, 1, 9)), 3600.0);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DateTime, HostileTextIsRejected) {
    // Signs, spaces and trailing text must fail as well as numbers out of range.
    // 7777777777777777777 without its UTC bit leaves 3166091759350389873 ticks, more than the
    // maximum of 3155378975999999999.
    const char* bad[] = {"",
                         "-",
                         "+5250082658427387904",
                         " 5250082658427387904",
                         "5250082658427387904 ",
                         "52500826584273879040",  // beyond 64 bits
                         "4611686018427387903",   // ticks past 9999-12-31
                         "7777777777777777777",   // UTC kind, ticks past the end
                         "12abc",
                         "0x10"};
    for (const char* text : bad) {
        // A start value no case would produce, to show that a failed parse writes nothing.
        DateTime out(123, DateTimeKind::Utc);
        EXPECT_FALSE(DateTime::TryParseBinary(text, out)) << '"' << text << '"';
        EXPECT_EQ(out.Ticks(), 123) << "left untouched";
    }
}

TEST(DateTime, SecondsSinceIsSignedWithFraction) {
    DateTime a = DateTime::FromCivil(2024, 1, 1, 0, 0, 0);
    // One hour, one second and 500 ms: 3600 + 1.5 seconds.
    DateTime b = DateTime::FromCivil(2024, 1, 1, 1, 0, 1, 500);
    EXPECT_DOUBLE_EQ(b.SecondsSince(a), 3601.5);
    EXPECT_DOUBLE_EQ(a.SecondsSince(b), -3601.5);
}

TEST(Stopwatch, RunsOnlyWhileStartedOnTheInstalledClock) {
    FakeClock clock;
    Clock::Install(&clock);
    Stopwatch w;
    clock.Advance(1.0);
    EXPECT_EQ(w.ElapsedMilliseconds(), 0);
    w.Start();
    clock.Advance(1.25);
    w.Stop();
    clock.Advance(5.0);
    // Only the 1.25 s between Start and Stop count, not the seconds before and after.
    EXPECT_EQ(w.ElapsedMilliseconds(), 1250);
    w.Start();
    // Starting a running stopwatch keeps what it has: 1250 + 750 = 2000 ms.
    w.Start();  // no restart
    clock.Advance(0.75);
    EXPECT_EQ(w.ElapsedMilliseconds(), 2000);
    EXPECT_TRUE(w.IsRunning());
    // Restart clears the total and keeps running; Reset further down clears it and stops.
    w.Restart();
    clock.Advance(0.5);
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 0.5);
    w.Reset();
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(w.ElapsedNanoseconds(), 0);
    clock.Set(DateTime::FromCivil(2000, 1, 1));  // wall clock turned back: stopwatches do not care
    // The fake clock is a local, so it is uninstalled before it goes out of scope.
    Clock::Install(nullptr);
}

}  // namespace
}  // namespace engine
