#pragma once
// Integer division with remainder, total over all inputs.
#include <cstdint>

class DivisionResult {
public:
    std::int32_t Quotient = 0;
    std::int32_t Remainder = 0;

    // Quotient truncated toward zero and remainder with the dividend's sign, so
    // Quotient * divisor + Remainder == dividend. A divisor of 0 gives quotient 0
    // and the dividend as remainder. INT32_MIN / -1, which has no int32 result,
    // gives the wrapped quotient INT32_MIN and remainder 0 instead of trapping.
    static DivisionResult Divide(std::int32_t dividend, std::int32_t divisor);
};
