#include "core/SplashCanvas.h"

#include "core/FrameRateInitializer.h"
#include "core/GameSettings.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/LevelManager.h"
#include "core/PostProcessingInitializer.h"
#include "core/SaveManager.h"
#include "core/ShadowInitializer.h"
#include "platform/time/Wait.h"

void SplashCanvas::Start() {
    StartRoutine(Run());
}

engine::Task SplashCanvas::Run() {
    co_await engine::Seconds(GameSettings::GetInstance()->splashDuration);
    ::GameData& data = *vantro::GlobalData::GameData();
    SaveManager::LoadData(data);
    // The saved switch reaches the device now, not only at the next start.
    vantro::HapticKit::Haptic::InitializeHaptic();
    data.levelValue = 1;
    LevelManager::LoadOpeningLevel();
}
