#include "core/SplashCanvas.h"

#include "core/GameSettings.h"
#include "core/GlobalData.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "platform/time/Wait.h"

void SplashCanvas::Start() {
    StartRoutine(Run());
}

engine::Task SplashCanvas::Run() {
    co_await engine::Seconds(GameSettings::GetInstance()->splashDuration);
    ::GameData& data = *vantro::GlobalData::GameData();
    SaveManager::LoadData(data);
    data.levelValue = 1;
    LevelManager::LoadOpeningLevel();
}
