/*
 * Raises the base-return count once the start delay is over, so the count includes this start when
 * the advert is requested.
 */
#include "core/GameManager.h"

#include "core/GlobalData.h"
#include "core/TarvikManager.h"
#include "platform/scene/Wait.h"

void GameManager::Start() {
    StartRoutine(DelayedStart());
}

engine::Task GameManager::DelayedStart() {
    co_await engine::Seconds(showStartAdInterval);
    ++vantro::GlobalData::GameData()->returnToBaseCount;
    TarvikManager::TriggerInterstitial();
}
