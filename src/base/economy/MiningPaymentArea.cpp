#include "base/economy/MiningPaymentArea.h"

#include <algorithm>
#include <cmath>

#include "core/Extentions.h"
#include "core/Money.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/GameSounds.h"

using vantro::MoneyKit::Money;

void MiningPaymentArea::SetGauge(float fill) {
    if (engine::Image* img = fillImage.Get()) img->fillAmount = std::clamp(fill, 0.f, 1.f);
}

void MiningPaymentArea::SetCostTextValue() {
    costTextValue = std::trunc(static_cast<float>(cost) - currentValue);
    if (engine::Text* t = costText.Get()) t->text = Extentions::ToStringFast(static_cast<int>(costTextValue));
}

void MiningPaymentArea::BeginPayment() {
    totalMoney = Money::GetMoney();
    // A second entry without a leave in between ends the older payment first,
    // so two payments never drain the same fields.
    CancelPayment();
    transactionCancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
    if (currentValue < static_cast<float>(cost) && totalMoney > 0.f) {
        SetAreaCost();
        StartRoutine(ProcessTransaction(transactionCancellationTokenSource->Token()));
    }
}

void MiningPaymentArea::CancelPayment() {
    if (!transactionCancellationTokenSource) return;
    transactionCancellationTokenSource->Cancel();
    transactionCancellationTokenSource.reset();
}

engine::Task MiningPaymentArea::ProcessTransaction(engine::CancellationToken cancellationToken) {
    // The player may leave during the first second: nothing has been taken then.
    const bool waited = co_await engine::Milliseconds(1000, cancellationToken);
    if (!waited) co_return;
    if (cost <= 0) co_return;
    paying_ = true;
    walletAtStart_ = totalMoney;
    paidAtStart_ = currentValue;
    const float duration = transactionDuration > 0.f ? transactionDuration : 3.f;
    startTime =
        static_cast<float>(engine::Time::time()) - duration * (currentValue / static_cast<float>(cost));
    float d = 0.f;
    bool cancelled = false;
    while (currentValue < static_cast<float>(cost) && totalMoney > 0.f) {
        const float t =
            std::clamp((static_cast<float>(engine::Time::time()) - startTime) / duration, 0.f, 1.f);
        float v = static_cast<float>(cost) * t;
        d = v - currentValue;
        // Never take more than the working copy holds.
        if (d > totalMoney) {
            d = totalMoney;
            v = currentValue + d;
        }
        currentValue = v;
        totalMoney = std::max(totalMoney - d, 0.f);
        SetGauge(v / static_cast<float>(cost));
        SetCostTextValue();
        GameSounds::Play(Sfx::PayTick, 0.6f);
        const bool more = co_await engine::NextFrame(cancellationToken);
        if (!more) {
            cancelled = true;
            break;
        }
    }
    paying_ = false;
    if (cancelled) {
        SetMoneyValues();
        co_return;
    }
    if (currentValue >= static_cast<float>(cost)) {
        currentValue = static_cast<float>(cost);
        totalMoney = std::nearbyint(std::max(totalMoney, 0.f));
        SetMoneyValues();
        SetCostTextValue();
        SetGauge(1.f);
        Complete();
    } else {
        SetMoneyValues();
        SetCostTextValue();
    }
}

void MiningPaymentArea::SetMoneyValues() {
    // What this payment took, applied to the wallet as it is now.
    const float taken = currentValue - paidAtStart_;
    const float wallet = Money::GetMoney() - taken;
    // Float steps may leave a whole amount a few ulps below itself (about 0.001
    // per ulp at ten thousand): snap it back rather than cut a whole unit off.
    const float held = std::max(wallet, 0.f);
    const float snap = std::max(1e-3f, held * 4e-7f);
    float whole = std::floor(held + snap);
    // The wallet holds whole money; the cut-off fraction stays paid in, up to the
    // price, and what the pad cannot take stays in the wallet.
    const float fraction = std::max(held - whole, 0.f);
    if (fraction > 0.f) {
        const float room = std::max(static_cast<float>(cost) - currentValue, 0.f);
        const float placed = std::min(fraction, room);
        if (placed > 0.f) {
            currentValue += placed;
            if (cost > 0) SetGauge(currentValue / static_cast<float>(cost));
            SetCostTextValue();
        }
        whole += fraction - placed;
    }
    paidAtStart_ = currentValue;
    walletAtStart_ = whole;
    totalMoney = whole;
    Money::SetMoney(whole, "mining_area_upgrade_money");
    Money::OnChanged.Raise();
}
