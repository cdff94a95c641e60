/*
 * Changes the balance and turns it into display text. Increases and decreases go through
 * SetMoney(), which checks the value, reports it, stores it and raises the events. On the display
 * side, GetMoneyString() picks plain or abbreviated text, ConvertToMoneyFormat() picks the band's
 * decimals and suffix, and ConvertValue() scales and cuts the number.
 */
#include "core/Money.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/GlobalData.h"
#include "core/MoneySettings.h"
#include "core/NumberText.h"
#include "core/TarvikManager.h"
#include "platform/log/Log.h"

namespace vantro::MoneyKit {

namespace {
// Truncates toward zero, saturating at the int64 range.
std::int64_t ToInt64(float v) {
    // The negated comparisons also catch NaN, which ends here as the minimum. The float limit is
    // exactly 2^63, one past the largest int64, so reaching it must saturate before the cast.
    if (!(v > -9.2233720368547758e18f)) return std::numeric_limits<std::int64_t>::min();
    if (!(v < 9.2233720368547758e18f)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

// Truncates toward zero, limited to the int32 range.
std::int32_t ToInt32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

float Pow10(int exponent) {
    return static_cast<float>(std::pow(10.0, exponent));
}
}  // namespace

float Money::GetMoney() {
    return GlobalData::GameData()->money;
}

void Money::SetMoney(float newMoney, std::string_view source) {
    ::GameData& data = *GlobalData::GameData();
    if (!std::isfinite(newMoney)) {
        engine::Log::Error("Money: refused a balance of {} from \"{}\"; it stays {}", newMoney, source,
                           data.money);
    } else {
        const float old = data.money;
        if (newMoney != old)
            TarvikManager::EconomyTransaction("Money", data.levelTextValue, ToInt64(old), ToInt64(newMoney),
                                              source);
        // Stored before either event is raised, so handlers that call GetMoney() see the new
        // balance.
        data.money = newMoney;
        if (newMoney != old && OnTransaction) OnTransaction.Raise(old, newMoney, source);
    }
    // Also raised after a refused or unchanged value.
    if (OnChanged) OnChanged.Raise();
}

void Money::IncreaseMoney(float amount, std::string_view source) {
    // A float sum can equal the old balance when the amount is tiny beside it (16777216 + 1 stays
    // 16777216); no transaction is reported then.
    SetMoney(GetMoney() + amount, source);
}

void Money::DecreaseMoney(float amount, std::string_view source) {
    SetMoney(GetMoney() - amount, source);
}

std::string Money::GetMoneyString() {
    const MoneySettings& settings = *MoneySettings::GetInstance();
    if (settings.abbreviations) return ConvertToMoneyFormat(GetMoney());
    std::string out;
    // Rounds to a whole number, unlike the abbreviated form, which cuts: 999.5 shows as 1000.
    NumberText::AppendFixed(out, GetMoney(), 0);
    out.append(settings.symbol);
    return out;
}

// For 1234 with 1 decimal: 4 digits make 1 group, the divisor is 10^(3-1) = 100, floor(12.34) is
// 12, and 12 / 10 gives 1.2. ToInt32() caps the digit count at 10, so groups stops at 3 and 5e12
// becomes 5000 billions.
float Money::ConvertValue(float value, int decimals) {
    const std::int32_t n = ToInt32(value);
    std::string digits;
    NumberText::AppendInt(digits, n);
    const int d = static_cast<int>(digits.size());
    const int groups = (d - 1) / 3;
    const float divisor = Pow10(3 * groups - decimals);
    return std::floor(value / divisor) / Pow10(decimals);
}

std::string Money::ConvertToMoneyFormat(float value) {
    const MoneySettings& s = *MoneySettings::GetInstance();
    int decimals = s.defaultDecimals;
    const std::string* suffix = nullptr;
    // Largest band first, since a billion also passes the smaller tests. The limits match the
    // groups of three digits in ConvertValue(), so 999999 reads 999.9K and not 1000.0K.
    if (value >= 1000000000.f) {
        decimals = s.billionDecimals;
        suffix = &s.billionSuffix;
    } else if (value >= 1000000.f) {
        decimals = s.millionDecimals;
        suffix = &s.millionSuffix;
    } else if (value >= 1000.f) {
        decimals = s.thousandDecimals;
        suffix = &s.thousandSuffix;
    }
    std::string out;
    NumberText::AppendFixed(out, ConvertValue(value, decimals), decimals);
    if (suffix) out.append(*suffix);
    out.append(s.symbol);
    return out;
}

}  // namespace vantro::MoneyKit
