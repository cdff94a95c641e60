/*
 * Joins prefix, rounded number and suffix; 0.125 at two digits gives 0.12, the even neighbour.
 */
#include "core/Helpers.h"

#include "core/NumberText.h"

std::string Helpers::GetDesiredText(float value, int digitCount, std::string_view firstText,
                                    std::string_view lastText) {
    std::string out;
    out.append(firstText);
    NumberText::AppendShortest(out, NumberText::RoundHalfEven(static_cast<double>(value), digitCount));
    out.append(lastText);
    return out;
}
