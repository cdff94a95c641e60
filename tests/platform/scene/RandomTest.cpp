/*
 * Checks the random generator through properties of its output, not fixed expected numbers:
 * repeatability by seed, bounds, coverage and even spread. The last test goes through the static
 * Random functions, which draw from the current Runtime. The seeds are fixed, so a failure repeats
 * on the next run.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/scene/Random.h"
#include "platform/math/RandomSource.h"
#include "platform/scene/Runtime.h"

namespace engine {
namespace {

TEST(RandomSource, SameSeedSameSequenceOtherSeedOtherSequence) {
    RandomSource a(42), b(42), c(43);
    std::vector<std::uint32_t> va, vb, vc;
    for (int i = 0; i < 16; ++i)
        va.push_back(a.NextU32()), vb.push_back(b.NextU32()), vc.push_back(c.NextU32());
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
    a.Seed(42);
    EXPECT_EQ(a.NextU32(), va[0]);
}

TEST(RandomSource, IntegerRangeExcludesItsUpperBoundAndReachesEveryValue) {
    RandomSource r(7);
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{-1000, -990}}) {
        std::vector<int> seen(static_cast<size_t>(c.max - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.min, c.max);
            // These must be assertions that stop the test: a value outside the range would index
            // outside seen. For -1000..-990 there are 10 slots, so 2000 draws put about 200 in
            // each.
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[static_cast<size_t>(v - c.min)];
        }
        for (int n : seen) EXPECT_GT(n, 0) << "range " << c.min << ".." << c.max;
    }
    EXPECT_EQ(r.Range(4, 4), 4);             // empty range gives min
    EXPECT_EQ(r.Range(9, -3), 9);            // reversed too
    // The width, 2^32 - 1, does not fit in a signed int, so the subtraction has to be done in a
    // wider or unsigned type.
    int lo = r.Range(INT32_MIN, INT32_MAX);  // full width does not overflow
    EXPECT_LT(lo, INT32_MAX);
}

TEST(RandomSource, IntegerRangeIsUnbiased) {
    // 3 does not divide 2^32: a plain modulo would favour the low values.
    RandomSource r(11);
    std::array<int, 3> counts{};
    const int n = 300000;
    for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(r.Range(0, 3))];
    // Expects 100000 per value, give or take 3000. Chance alone gives a standard deviation of
    // about 258, so the margin is wide.
    for (int c : counts) EXPECT_NEAR(c, n / 3, n / 100);
}

TEST(RandomSource, FloatsAndGeometricSamplesStayInside) {
    RandomSource r(3);
    float minV = 1.f, maxV = 0.f;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Value();
        minV = std::min(minV, v), maxV = std::max(maxV, v);
        float f = r.Range(-2.5f, 4.f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.f);
        ASSERT_LE(glm::length(r.InsideUnitCircle()), 1.f);
        ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.f);
        ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.f, 1e-5f);
    }
    EXPECT_LT(minV, 0.01f);
    EXPECT_GT(maxV, 0.99f);
}

TEST(Random, DrawsFromTheCurrentRuntimeSeededBySettings) {
    auto draw = [](std::uint64_t seed) {
        RuntimeSettings s;
        s.seed = seed;
        // Lives for one call of draw, so each call starts again from its seed.
        Runtime rt(s);
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(Random::Range(0, 1000));
        return v;
    };
    EXPECT_EQ(draw(5), draw(5));
    EXPECT_NE(draw(5), draw(6));
}

}  // namespace
}  // namespace engine
