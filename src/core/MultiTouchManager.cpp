/*
 * Polls the touch count each update to pay out test money, with a flag that blocks repeats, and
 * separately offers a bindable award step.
 */
#include "core/MultiTouchManager.h"

#include <algorithm>

#include "core/GlobalData.h"
#include "core/Money.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

void MultiTouchManager::Update() {
    // Any other count re-arms the flag, so going from three fingers to four and back pays again.
    if (engine::Input::touchCount() != 3) {
        isTriggered = false;
        return;
    }
    if (isTriggered) return;
    vantro::MoneyKit::Money::IncreaseMoney(1000.f, "test_money_increase");
    isTriggered = true;
}

void MultiTouchManager::OnThreeFingersTouch() {
    engine::Log::Info("\xC3\x9C\xC3\xA7 parmak ile ekran dokunuldu");
    ::GameData& data = *vantro::GlobalData::GameData();
    data.AwardPartCount =
        std::clamp(data.AwardPartCount + 1, 0, static_cast<int>(data.WillOpenPartSettings.size()));
}
