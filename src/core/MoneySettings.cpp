/*
 * Forces the four decimals settings into 0..9 in place after loading, so 12 becomes 9 and -1
 * becomes 0, logging each correction.
 */
#include "core/MoneySettings.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace vantro::MoneyKit {

void MoneySettings::OnLoaded() {
    for (std::int32_t* d : {&defaultDecimals, &thousandDecimals, &millionDecimals, &billionDecimals}) {
        const std::int32_t clamped = std::clamp(*d, 0, 9);
        if (clamped != *d)
            engine::Log::Error("MoneySettings: {} decimals cannot be shown; using {}", *d, clamped);
        *d = clamped;
    }
}

}  // namespace vantro::MoneyKit
