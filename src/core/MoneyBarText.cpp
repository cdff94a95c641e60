/*
 * Subscribes to the wallet's change event while enabled and copies the formatted balance into a
 * text component.
 */
#include "core/MoneyBarText.h"

#include "core/Money.h"
#include "platform/scene/GameObject.h"

namespace vantro::MoneyKit {

void MoneyBarText::Awake() {
    if (!moneyText) moneyText.Reset(gameObject()->GetComponent<engine::Text>());
}

void MoneyBarText::OnEnable() {
    Money::OnChanged.Add(this, &MoneyBarText::Refresh);
    // Changes made while disabled were missed, so catch up at once.
    Refresh();
}

void MoneyBarText::OnDisable() {
    Money::OnChanged.Remove(this, &MoneyBarText::Refresh);
}

void MoneyBarText::Refresh() {
    if (engine::Text* t = moneyText.Get()) t->text = Money::GetMoneyString();
}

}  // namespace vantro::MoneyKit
