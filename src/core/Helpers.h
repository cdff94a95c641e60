#pragma once
// Text helpers for panels and meters.
#include <string>
#include <string_view>

struct Helpers {
    // firstText + value rounded (as float64) to digitCount decimals, a midpoint
    // going to the even neighbour, in its shortest text + lastText.
    // digitCount is clamped to 0..15.
    static std::string GetDesiredText(float value, int digitCount, std::string_view firstText = {},
                                      std::string_view lastText = {});
};
