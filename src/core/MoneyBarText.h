#pragma once
// A money counter: shows the balance in the money format and refreshes on
// every wallet change while enabled.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace vantro::MoneyKit {

class MoneyBarText : public engine::Behaviour {
public:
    // The text on the same object when left empty.
    engine::Ref<engine::Text> moneyText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
};

}  // namespace vantro::MoneyKit
