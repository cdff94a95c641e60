/*
 * Checks the easing curves as plain functions, with no runtime or scene object behind them. One
 * test walks the enum by number and holds each curve to exact end points and to a name that parses
 * back to it. The next pairs enumerators with literal names, which catches two names swapped in
 * both directions, something a round trip alone would pass. The last compares chosen curves with
 * worked values, including their extra parameter.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

#include <iterator>
#include <utility>

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The cast relies on the enumerators running from 0 to kEaseCount - 1 without gaps.
    for (int k = 0; k < kEaseCount; ++k) {
        const auto e = static_cast<Ease>(k);
        // The end points have no tolerance: a curve that is one rounding step off at t = 1 fails
        // here.
        EXPECT_EQ(EvaluateEase(e, 0.f), 0.f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1.f), 1.f) << EaseName(e);
        Ease parsed = Ease::Linear;
        EXPECT_TRUE(ParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
        // An InOut curve joins two mirrored halves, so it crosses 0.5 at half time. InOutFlash
        // shares the prefix but not the shape; the comparison leaves it out and depends on the
        // flash family coming after the other curves in the enum.
        if (EaseName(e).substr(0, 5) == "InOut" && e < Ease::Flash) {
            EXPECT_NEAR(EvaluateEase(e, 0.5f), 0.5f, 1e-5f) << EaseName(e);
        }
    }
    Ease unused = Ease::Linear;
    EXPECT_FALSE(ParseEase("OutWobble", unused));
}

// Authored configs name eases by text: each name must pick its own curve.
TEST(Ease, NamesMatchTheirCurves) {
    const std::pair<Ease, const char*> table[] = {
        {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
        {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
        {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
        {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
        {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
        {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
        {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
        {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
        {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
        {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
        {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
        {Ease::InOutBounce, "InOutBounce"}, {Ease::Flash, "Flash"},
        {Ease::InFlash, "InFlash"},         {Ease::OutFlash, "OutFlash"},
        {Ease::InOutFlash, "InOutFlash"},
    };
    // Raising kEaseCount breaks the build here until the new curve gets a row.
    static_assert(std::size(table) == kEaseCount);
    for (const auto& [e, name] : table) {
        EXPECT_EQ(EaseName(e), name);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(name, parsed)) << name;
        EXPECT_EQ(parsed, e) << name;
    }
}

TEST(Ease, KnownValuesAndParameters) {
    struct Case {
        Ease e;
        // A zero in a selects the curve's default: InBack at 0.5 then gives 0.25 * (2.70158 * 0.5
        // - 1.70158) = -0.0877.
        float t, a, expected;
    };
    // OutBounce first touches the end at 1 / 2.75, where 7.5625 * t * t is 1. The flash rows scale
    // t by the count: 0.5 * 3 = 1.5 is half way down again, 1 * 2 = 2 is back at the start.
    const Case cases[] = {
        {Ease::OutQuad, 0.5f, 0.f, 0.75f},
        {Ease::InCubic, 0.5f, 0.f, 0.125f},
        {Ease::OutSine, 0.5f, 0.f, 0.70710678f},
        {Ease::OutBounce, 1.f / 2.75f, 0.f, 1.f},
        {Ease::InBack, 0.5f, 0.f, -0.0876975f},  // dips below the start
        {Ease::InBack, 0.5f, 0.0001f, 0.125f},   // almost no overshoot: a cube
        {Ease::Flash, 1.f / 6.f, 0.f, 0.5f},     // three flashes: half way up the first
        {Ease::Flash, 0.5f, 0.f, 0.5f},          // half way back down the second
        {Ease::Flash, 1.f, 2.f, 0.f},            // an even count ends on the start
        {Ease::InOutFlash, 1.f / 6.f, 0.f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.e, c.t, c.a), c.expected, 1e-4f) << EaseName(c.e);
    // Back overshoots the end, elastic rings around it.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.f);
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.15f), 1.f);
}

}  // namespace
}  // namespace engine
