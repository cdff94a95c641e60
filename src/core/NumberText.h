#pragma once
// Number-to-text primitives behind the counters, costs and money texts.
// They append to a caller's string and allocate nothing beyond what that
// string needs (nothing at all for results that fit its inline buffer).
//
// Fixed-point texts round a midpoint of the exact binary value away from zero
// (0.125 with two decimals gives 0.13); shortest texts are the shortest digits
// that read back to the same value, in plain notation for decimal exponents
// from -4 to 14 and as 1.5E+15 outside. Non-finite values read "NaN", "∞", "-∞".
#include <cstdint>
#include <string>

class NumberText {
public:
    static constexpr int kMaxDecimals = 60;

    // `decimals` is clamped to 0..kMaxDecimals.
    static void AppendFixed(std::string& out, double value, int decimals);
    // Fixed-point with "," between groups of three integer digits.
    static void AppendGrouped(std::string& out, double value, int decimals);
    static void AppendShortest(std::string& out, float value);
    static void AppendShortest(std::string& out, double value);
    // At least minDigits digits, zero-padded after any minus sign.
    static void AppendInt(std::string& out, std::int64_t value, int minDigits = 0);

    // Rounds to `digits` decimals (0..15), a midpoint going to the even neighbour,
    // the way the value's scaled form rounds in double precision.
    static double RoundHalfEven(double value, int digits);
};
