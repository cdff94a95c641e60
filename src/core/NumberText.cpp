/*
 * Formats numbers by appending to a caller's string, using std::to_chars and then rearranging its
 * characters. The fixed and grouped forms share FixedChars() for rounding, and both shortest
 * overloads share one template. NaN and infinities are handled first, because the digit code after
 * that expects finite text.
 */
#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// True means the text has been written and the caller must stop.
bool AppendNonFinite(std::string& out, double value) {
    if (std::isnan(value)) {
        out.append("NaN");
        return true;
    }
    if (std::isinf(value)) {
        out.append(value > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E");
        return true;
    }
    return false;
}

// Writes value with exactly `decimals` decimals into buf; returns the length.
std::size_t FixedChars(char* buf, std::size_t cap, double value, int decimals) {
    // A midpoint at n decimals is exactly value * 2^(n+1) being an odd integer;
    // stepping one ulp away from zero makes correct rounding take the far side.
    const double scaled = std::ldexp(std::fabs(value), decimals + 1);
    // 0.125 at 2 decimals scales to 1, which is odd, so it is nudged up and prints 0.13; to_chars
    // alone would settle the tie on the even 0.12. From 2^53 up every double is even, so no
    // midpoint can occur there.
    if (scaled < 9007199254740992.0 && std::trunc(scaled) == scaled && std::fmod(scaled, 2.0) == 1.0)
        value = std::nextafter(value, value < 0 ? -INFINITY : INFINITY);
    const auto r = std::to_chars(buf, buf + cap, value, std::chars_format::fixed, decimals);
    return static_cast<std::size_t>(r.ptr - buf);
}

// Shortest digits and decimal exponent (d.ddd x 10^exp) from the scientific form.
template <typename T>
void AppendShortestImpl(std::string& out, T value) {
    if (AppendNonFinite(out, static_cast<double>(value))) return;
    char sci[48];
    const auto r = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const char* p = sci;
    const char* end = r.ptr;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    // Shortest text needs at most 17 digits for a double.
    char digits[24];
    int count = 0;
    const char* e = p;
    for (; e < end && *e != 'e'; ++e)
        if (*e != '.') digits[count++] = *e;
    int exp = 0;
    // from_chars accepts a minus sign but not a plus, so the plus is skipped.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exp);
    if (negative) out.push_back('-');
    // Plain notation covers exponents -4 to 14. Digits 12 with exponent -4 give 0.00012, digits 15
    // with exponent 3 give 1500, and digits 12345 with exponent 2 give 123.45.
    if (exp >= -4 && exp < 15) {
        if (exp < 0) {
            out.append("0.");
            out.append(static_cast<std::size_t>(-exp - 1), '0');
            out.append(digits, static_cast<std::size_t>(count));
        } else if (count <= exp + 1) {
            out.append(digits, static_cast<std::size_t>(count));
            out.append(static_cast<std::size_t>(exp + 1 - count), '0');
        } else {
            out.append(digits, static_cast<std::size_t>(exp + 1));
            out.push_back('.');
            out.append(digits + exp + 1, static_cast<std::size_t>(count - exp - 1));
        }
        return;
    }
    // Outside that range the exponent has a sign and at least two digits: 1.5E+20, 1E-05.
    out.push_back(digits[0]);
    if (count > 1) {
        out.push_back('.');
        out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out.append(exp < 0 ? "E-" : "E+");
    NumberText::AppendInt(out, std::abs(exp), 2);
}

}  // namespace

void NumberText::AppendFixed(std::string& out, double value, int decimals) {
    if (AppendNonFinite(out, value)) return;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // The largest double has 309 integer digits; with a sign and a point, that leaves room for 89
    // decimals.
    char buf[400];
    out.append(buf, FixedChars(buf, sizeof buf, value, decimals));
}

void NumberText::AppendGrouped(std::string& out, double value, int decimals) {
    if (AppendNonFinite(out, value)) return;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    char buf[400];
    const std::size_t len = FixedChars(buf, sizeof buf, value, decimals);
    std::size_t start = buf[0] == '-' ? 1 : 0;
    const char* dot = static_cast<const char*>(std::memchr(buf, '.', len));
    const std::size_t intEnd = dot ? static_cast<std::size_t>(dot - buf) : len;
    if (start) out.push_back('-');
    for (std::size_t i = start; i < intEnd; ++i) {
        out.push_back(buf[i]);
        // Counts the integer digits still to come, so 1234567 gets commas after the 1 and the 4,
        // and none at the end.
        const std::size_t left = intEnd - i - 1;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    out.append(buf + intEnd, len - intEnd);
}

// Kept apart from the double overload because shortest depends on the type: 0.1f prints 0.1 here,
// but widened to double it would print 0.10000000149011612.
void NumberText::AppendShortest(std::string& out, float value) {
    AppendShortestImpl(out, value);
}
void NumberText::AppendShortest(std::string& out, double value) {
    AppendShortestImpl(out, value);
}

void NumberText::AppendInt(std::string& out, std::int64_t value, int minDigits) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    const char* digits = buf;
    if (*digits == '-') {
        out.push_back('-');
        ++digits;
    }
    const auto count = static_cast<int>(r.ptr - digits);
    // The sign does not count towards minDigits: -5 with 2 gives -05. Padding stops at a width of
    // 64.
    if (minDigits > count) out.append(static_cast<std::size_t>(std::min(minDigits, 64) - count), '0');
    out.append(digits, static_cast<std::size_t>(r.ptr - digits));
}

double NumberText::RoundHalfEven(double value, int digits) {
    static constexpr double kPower10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    digits = std::clamp(digits, 0, 15);
    // Beyond 1e16 a double has no fractional digits left to round.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16) return value;
    const double p = kPower10[digits];
    const double scaled = value * p;
    double r = std::round(scaled);
    // std::round sends ties away from zero, so an exact half is redone by rounding half the value
    // and doubling it: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5) r = 2.0 * std::round(scaled / 2.0);
    return r / p;
}
