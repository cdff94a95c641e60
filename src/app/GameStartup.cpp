/*
 * Brings the program to the point where its first scene is requested. Prepare settles the data
 * directory and log, registers the scenes, applies the quality initialisers, checks the scene name
 * and loads it. For a scene other than the splash it first calls LoadRecordAsAtStart, so the save
 * is in the global record before the scene loads.
 */
#include "app/GameStartup.h"

#include "app/AppOptions.h"
#include "core/CoreScenes.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/SaveManager.h"
#include "core/FrameRateInitializer.h"
#include "core/PostProcessingInitializer.h"
#include "core/ShadowInitializer.h"
#include "levels/BaseLevelScene.h"
#include "levels/CinematicScene.h"
#include "levels/GameLayers.h"
#include "levels/SplashScene.h"
#include "levels/SurvivorLevelScene.h"
#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Storage.h"

namespace om {

void GameStartup::LoadRecordAsAtStart() {
    // What the splash does before the opening level: a scene opened directly must play on the
    // player's record, or its first save would write the defaults over real progress.
    ::GameData& data = *vantro::GlobalData::GameData();
    // The global record must already exist here. levelValue is set after the load because the load
    // would otherwise overwrite it.
    SaveManager::LoadData(data);
    vantro::HapticKit::Haptic::InitializeHaptic();
    data.levelValue = 1;
}

void GameStartup::RegisterScenes(engine::Runtime& runtime) {
    GameLayers::Setup();
    BaseLevelScene::Register(runtime.Scenes());
    SurvivorLevelScene::Register(runtime.Scenes());
    CinematicScene::Register(runtime.Scenes());
    // Last: it fills in every level that has no builder of its own yet.
    CoreScenes::Register(runtime.Scenes());
    SplashScene::Register(runtime.Scenes());
}

bool GameStartup::Prepare(engine::Runtime& runtime, const std::string& dataDir, const std::string& scene) {
    // The override comes first, so that the directory check and the log file path both use it. A
    // directory that cannot be created costs only a warning, and startup goes on.
    if (!dataDir.empty()) engine::Storage::SetDataDirOverride(dataDir);
    if (engine::Storage::EnsureDataDir())
        engine::Log::SetFile(engine::Storage::LogFilePath().string());
    else
        engine::Log::Warn("data directory {} cannot be created; progress will not be saved",
                          engine::Storage::DataDir().string());
    engine::Log::Info("orbit-miners: assets from {}", engine::Assets::Dir().string());
    RegisterScenes(runtime);
    vantro::FrameRateInitializer::Init();
    vantro::ShadowInitializer::Initialize();
    vantro::PostProcessingInitializer::Initialize();
    const std::string first = scene.empty() ? std::string(CoreScenes::kSplashScene) : scene;
    // The name is checked before the record is touched, so a mistyped scene fails without loading
    // the save. This needs RegisterScenes to have run.
    if (!runtime.Scenes().IsRegistered(first)) {
        engine::Log::Error("orbit-miners: no scene named \"{}\" (scenes: {})", first,
                           AppOptions::SceneNames());
        return false;
    }
    if (first != CoreScenes::kSplashScene) LoadRecordAsAtStart();
    if (!runtime.Scenes().LoadScene(first)) {
        engine::Log::Error("orbit-miners: no scene named \"{}\"", first);
        return false;
    }
    return true;
}

}  // namespace om
