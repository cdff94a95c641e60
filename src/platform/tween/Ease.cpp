/*
 * Converts Ease values to names and back through one table indexed by the enum's numeric value.
 */
#include "platform/tween/Ease.h"

#include <array>

namespace engine {
namespace {

// The order must match the Ease enum entry for entry. A missing name still compiles and leaves an
// empty one at the end, while an extra name is a compile error.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",     "InFlash",   "OutFlash",   "InOutFlash",
};

}  // namespace

std::string_view EaseName(Ease e) {
    const auto i = static_cast<std::size_t>(e);
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

bool ParseEase(std::string_view name, Ease& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, including case: "OutBack" is found, "outback" is not.
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
