#include "core/SplashCanvas.h"

#include <string>

#include "core/CoreScenes.h"
#include "core/FrameRateInitializer.h"
#include "core/GameSettings.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/LevelManager.h"
#include "core/PostProcessingInitializer.h"
#include "core/SaveManager.h"
#include "core/ShadowInitializer.h"
#include "core/TransitionManager.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Wait.h"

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
    engine::SceneManager& scenes = engine::Runtime::Current()->Scenes();
    const std::string cinematic(CoreScenes::kCinematicScene);
    if (!data.isFirstOpenedComplete && scenes.IsRegistered(cinematic)) {
        // A fresh save sees the opening cinematic first; it opens the first level itself.
        vantro::SceneTransitionKit::TransitionManager::Play(
            [cinematic] { engine::Runtime::Current()->Scenes().LoadScene(cinematic); }, nullptr, nullptr);
        co_return;
    }
    LevelManager::LoadOpeningLevel();
}
