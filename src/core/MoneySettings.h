/*
 * Holds the formatting options that the wallet's text functions read, as one lazily loaded
 * instance per process. The base class fills the fields from the named asset and then calls
 * OnLoaded(), so readers get decimals already within range.
 */
#pragma once
// How money is written ("MoneySettings" asset): abbreviations, decimals per
// band of thousands, suffixes and the currency symbol.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "core/NamedConfigAsset.h"

namespace vantro::MoneyKit {

class MoneySettings : public NamedConfigAsset<MoneySettings> {
public:
    static constexpr std::string_view kAssetName = "MoneySettings";

    // When false, the balance is written as a whole number and the symbol, and the decimals and
    // suffixes go unused.
    bool abbreviations = true;
    std::string symbol = "$";
    // Used below 1000, where no suffix is added.
    std::int32_t defaultDecimals = 1;
    std::int32_t thousandDecimals = 1;
    std::string thousandSuffix = "K";
    std::int32_t millionDecimals = 2;
    std::string millionSuffix = "M";
    std::int32_t billionDecimals = 2;
    std::string billionSuffix = "B";

    // A setting added above needs its entry here as well.
    static constexpr auto Fields() {
        return std::make_tuple(
            RECORD_FIELD(MoneySettings, abbreviations), RECORD_FIELD(MoneySettings, symbol),
            RECORD_FIELD(MoneySettings, defaultDecimals), RECORD_FIELD(MoneySettings, thousandDecimals),
            RECORD_FIELD(MoneySettings, thousandSuffix), RECORD_FIELD(MoneySettings, millionDecimals),
            RECORD_FIELD(MoneySettings, millionSuffix), RECORD_FIELD(MoneySettings, billionDecimals),
            RECORD_FIELD(MoneySettings, billionSuffix));
    }
    // Decimals outside 0..9 have no sensible text; they are clamped with a log line.
    void OnLoaded();

    // The first of these accessors to run may load the asset.
    static bool Abbreviations() { return GetInstance()->abbreviations; }
    // The reference points into the instance and dangles after Unload().
    static const std::string& Symbol() { return GetInstance()->symbol; }
    static std::int32_t DefaultDecimals() { return GetInstance()->defaultDecimals; }
    static std::int32_t ThousandDecimals() { return GetInstance()->thousandDecimals; }
    static const std::string& ThousandSuffix() { return GetInstance()->thousandSuffix; }
    static std::int32_t MillionDecimals() { return GetInstance()->millionDecimals; }
    static const std::string& MillionSuffix() { return GetInstance()->millionSuffix; }
    static std::int32_t BillionDecimals() { return GetInstance()->billionDecimals; }
    static const std::string& BillionSuffix() { return GetInstance()->billionSuffix; }
};

}  // namespace vantro::MoneyKit
