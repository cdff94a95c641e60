#pragma once
// The wallet: the only writer of GameData.money. Every real change is reported
// to analytics as a transaction with its source text; OnChanged is raised on
// every call (money counters refresh on it). Nothing is saved here: the
// balance reaches the save file with the next save event.
#include <string>
#include <string_view>

#include "platform/scene/Event.h"

namespace vantro::MoneyKit {

class Money {
public:
    static inline engine::Event<> OnChanged;
    // Every real change of the balance: old, new, source (the soak's money audit).
    static inline engine::Event<float, float, std::string_view> OnTransaction;

    static float GetMoney();
    // Any finite value is accepted (callers check affordability first); a
    // non-finite one is refused with a log line, so the balance stays usable.
    static void SetMoney(float newMoney, std::string_view source);
    static void IncreaseMoney(float amount, std::string_view source);
    static void DecreaseMoney(float amount, std::string_view source);

    // The balance as shown on screen.
    static std::string GetMoneyString();
    // 999.9$, 1.2K$, 1.23M$, 5.00B$ with the MoneySettings asset: the value is
    // cut (never rounded up) to the decimals of its band of thousands.
    static std::string ConvertToMoneyFormat(float value);
    static float ConvertValue(float value, int decimals);
};

}  // namespace vantro::MoneyKit
