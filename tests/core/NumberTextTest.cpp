/*
 * Pins the exact text that numbers turn into, from fixed decimals up to suffixed and labelled
 * values. Two rounding rules live side by side: AppendFixed takes exact midpoints away from zero,
 * while RoundHalfEven and GetDesiredText take them to the even digit. The same 0.125 therefore
 * shows as 0.13 in one place and 0.12 in the other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/Extentions.h"
#include "core/GameEnums.h"
#include "core/Helpers.h"
#include "core/NumberText.h"

namespace {

// AppendFixed adds to an existing string, so each call starts from an empty one.
std::string Fixed(double v, int decimals) {
    std::string s;
    NumberText::AppendFixed(s, v, decimals);
    return s;
}

TEST(NumberText, FixedRoundsExactMidpointsAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {0.375, 2, "0.38"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.25, 1, "0.3"},
        {1.0, 2, "1.00"},
        {0.75, 2, "0.75"},
        {2.0, 0, "2"},
        {1e20, 1, "100000000000000000000.0"},
        // 0.15 is stored a little below the midpoint, so it rounds down.
        {0.15, 1, "0.1"},
        {0.35f, 1, "0.3"},
        {999.99f, 1, "1000.0"},
    };
    // Only values that binary stores exactly, such as 0.125, are true midpoints. 0.35f is stored
    // slightly below 0.35 and gives 0.3, and 999.99f carries into a new digit as 1000.0.
    for (const Case& c : cases)
        EXPECT_EQ(Fixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
}

TEST(NumberText, NonFiniteValues) {
    EXPECT_EQ(Fixed(std::numeric_limits<double>::quiet_NaN(), 1), "NaN");
    EXPECT_EQ(Fixed(std::numeric_limits<double>::infinity(), 1), "\xE2\x88\x9E");
    EXPECT_EQ(Extentions::ToStringFast(-std::numeric_limits<float>::infinity()), "-\xE2\x88\x9E");
}

TEST(NumberText, RoundHalfEvenOnTheScaledValue) {
    // 0.125 * 100 = 12.5 goes to the even 12, and 0.375 * 100 = 37.5 goes to the even 38.
    EXPECT_EQ(NumberText::RoundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(NumberText::RoundHalfEven(0.375, 2), 0.38);
    EXPECT_EQ(NumberText::RoundHalfEven(2.5, 0), 2.0);
    EXPECT_EQ(NumberText::RoundHalfEven(-3.5, 0), -4.0);
    EXPECT_EQ(NumberText::RoundHalfEven(12.46f, 1), 12.5);
}

TEST(ToStringFast, Table) {
    struct Case {
        std::string got;
        const char* want;
    } cases[] = {
        {Extentions::ToStringFast(0, "F1"), "0"},
        {Extentions::ToStringFast(150, "F1"), "150"},
        {Extentions::ToStringFast(12.5f, "F1"), "12.5"},
        {Extentions::ToStringFast(12.0f, "F1"), "12"},
        {Extentions::ToStringFast(12.5f, "F2"), "12.50"},
        {Extentions::ToStringFast(149.9f, "F0"), "150"},
        {Extentions::ToStringFast(-7), "-7"},
        {Extentions::ToStringFast(2147483647), "2147483647"},
        {Extentions::ToStringFast(-2147483647 - 1, "F1"), "-2147483648"},
        {Extentions::ToStringFast(12.5f), "12.5"},
        {Extentions::ToStringFast(20.f), "20"},
        {Extentions::ToStringFast(0.1f), "0.1"},
        {Extentions::ToStringFast(1000000.f), "1000000"},
        {Extentions::ToStringFast(1e15f), "1E+15"},
        {Extentions::ToStringFast(0.00001f), "1E-05"},
        {Extentions::ToStringFast(0.0001f), "0.0001"},
        {Extentions::ToStringFast(7, "D3"), "007"},
        {Extentions::ToStringFast(-7, "D3"), "-007"},
        {Extentions::ToStringFast(1234567, "N0"), "1,234,567"},
        {Extentions::ToStringFast(-1234.5f, "N1"), "-1,234.5"},
        {Extentions::ToStringFast(LevelNames::BaseLevel_2), "BaseLevel_2"},
        {Extentions::ToStringFast(EnemyType::Alien_2_Ranged, "D"), "42"},
        {Extentions::ToStringFast(static_cast<EnemyType>(58)), "58"},
    };
    // Whole values lose their decimals under F1, so 12.0f gives 12, but 12.5f under F2 keeps both.
    // D3 pads the digits and not the sign, hence -007. An enum value without a name falls back to
    // its number.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ToStringFast, UnsupportedFormatFallsBackToDefaultText) {
    EXPECT_EQ(Extentions::ToStringFast(12.5f, "D2"), "12.5");
    EXPECT_EQ(Extentions::ToStringFast(3, "Q"), "3");
    EXPECT_EQ(Extentions::ToStringFast(3, "F-1"), "3");
}

TEST(FormatNumber, BandsAndThresholds) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.f, "0"},          {12.f, "12"},     {950.f, "950"},     {999.4f, "999"},       {999.5f, "1000"},
        {-1500.f, "-1500"},  {1000.f, "1.0K"}, {1500.f, "1.5K"},   {999999.f, "1000.0K"}, {1000000.f, "1.0M"},
        {2345678.f, "2.3M"}, {1e9f, "1.0B"},   {4.2e10f, "42.0B"},
    };
    // The band is chosen before rounding: 999999 / 1000 = 999.999 stays in K and rounds to
    // 1000.0K, and 999.5 gets no suffix though it shows as 1000. Negative values get no suffix
    // either.
    for (const Case& c : cases) EXPECT_EQ(Extentions::FormatNumber(c.value), c.text) << c.value;
}

TEST(GetDesiredText, RoundsToEvenAndJoinsTexts) {
    EXPECT_EQ(Helpers::GetDesiredText(12.46f, 1, "", "m"), "12.5m");
    EXPECT_EQ(Helpers::GetDesiredText(0.125f, 2, "+"), "+0.12");
    // Trailing zeros are dropped, so two decimals are an upper limit and not a fixed width.
    EXPECT_EQ(Helpers::GetDesiredText(0.3f, 2, "+"), "+0.3");
    EXPECT_EQ(Helpers::GetDesiredText(30.f, 1, "High Score ", "m"), "High Score 30m");
    EXPECT_EQ(Helpers::GetDesiredText(2.5f, 0), "2");
    // -0.04 * 10 = -0.4 rounds to negative zero, and the sign stays in the text.
    EXPECT_EQ(Helpers::GetDesiredText(-0.04f, 1), "-0");
}

}  // namespace
