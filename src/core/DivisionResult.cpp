/*
 * Handles the divisors 0 and -1 before using the built-in operators, because C++ leaves x / 0 and
 * INT32_MIN / -1 undefined.
 */
#include "core/DivisionResult.h"

#include <limits>

DivisionResult DivisionResult::Divide(std::int32_t dividend, std::int32_t divisor) {
    DivisionResult r;
    if (divisor == 0) {
        r.Remainder = dividend;
        return r;
    }
    if (divisor == -1) {
        // Negating INT32_MIN overflows; its quotient wraps to itself.
        r.Quotient = dividend == std::numeric_limits<std::int32_t>::min() ? dividend : -dividend;
        return r;
    }
    // Dividing -7 by 2 gives quotient -3 and remainder -1.
    r.Quotient = dividend / divisor;
    r.Remainder = dividend % divisor;
    return r;
}
