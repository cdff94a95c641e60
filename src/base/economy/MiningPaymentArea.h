#pragma once
// The payment shared by the pay-in areas: while the player stands inside,
// money drains into the area at the rate that fills the whole price in
// transactionDuration seconds; a radial gauge and the remaining-price text
// follow. Leaving stops the payment and keeps what was paid. The wallet
// itself changes only when a payment ends.
//
// Money is conserved: wallet + paid-in amounts + what completed purchases
// cost stays constant through any number of partial payments (see
// EconomyLedger). To keep it so, a payment never takes more than the
// working copy of the wallet holds, commits only what it took (so money
// earned meanwhile is kept), and the fraction a whole-number wallet cannot
// hold stays in the area instead of vanishing.
#include <cstdint>
#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/Task.h"

namespace engine {
class Image;
class Text;
class Collider;
}  // namespace engine

class MiningPaymentArea : public engine::Behaviour {
public:
    engine::Ref<engine::Image> fillImage;
    std::int32_t cost = 0;
    float totalMoney = 0.f;
    float currentValue = 0.f;
    float transactionDuration = 3.f;
    engine::Ref<engine::Text> costText;
    std::unique_ptr<engine::CancellationTokenSource> transactionCancellationTokenSource;
    float startTime = 0.f;
    float costTextValue = 0.f;

    // The payment routine (started without waiting for it).
    engine::Task ProcessTransaction(engine::CancellationToken cancellationToken);
    // Commits the payment to the wallet (source "mining_area_upgrade_money").
    void SetMoneyValues();
    virtual void SetAreaCost() = 0;
    virtual void SetCostTextValue();
    virtual void Complete() = 0;

    bool IsPaying() const { return paying_; }

protected:
    // Starts a payment if anything is left to pay and there is money.
    void BeginPayment();
    void CancelPayment();
    void SetGauge(float fill);

private:
    bool paying_ = false;
    float walletAtStart_ = 0.f;  // the working copy when the payment began
    float paidAtStart_ = 0.f;    // currentValue when the payment began
};
