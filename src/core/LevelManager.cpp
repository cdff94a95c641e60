/*
 * Moves the game between levels in a fixed order: adjust the progress record, save it, then start
 * the scene load. The opening and next-level paths differ only in what they change in the record,
 * and both end in LoadSameLevel(), which hands the transition manager one callback to start the
 * load and another to report when it is done.
 */
#include "core/LevelManager.h"

#include <memory>
#include <string>

#include "core/Extentions.h"
#include "core/GlobalData.h"
#include "core/SaveManager.h"
#include "core/TransitionManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"

::GameData* LevelManager::gameData() {
    return vantro::GlobalData::GameData();
}
GameSettings* LevelManager::gameSettings() {
    return GameSettings::GetInstance();
}

// Marks of true, true, false, true give 1: the later true is not reached. An empty list gives -1.
int LevelManager::FindRelevantIndex(const std::vector<SceneFirstOpenCheckerStruct>& list) {
    // The leading run of reached levels ends at the first unreached one; a
    // list that starts unreached has no opening level.
    int last = -1;
    for (const SceneFirstOpenCheckerStruct& entry : list) {
        if (!entry.IsFirstOpenedComplete) break;
        ++last;
    }
    return last;
}

void LevelManager::LoadOpeningLevel() {
    ::GameData& data = *gameData();
    const int i = FindRelevantIndex(data.SceneFirstOpenCheckerStructs);
    // Without a reached level, ActiveLevel stays as the record had it and is still saved and
    // loaded.
    if (i >= 0)
        data.ActiveLevel = data.SceneFirstOpenCheckerStructs[static_cast<std::size_t>(i)].LevelName;
    else
        engine::Log::Error("SceneFirstOpenCheckerStructs marks no level as reached; opening {}",
                           EnumName(data.ActiveLevel));
    SaveManager::SaveData(data);
    LoadSameLevel();
}

void LevelManager::LoadNextLevel() {
    ::GameData& data = *gameData();
    const GameSettings& settings = *gameSettings();
    ++data.levelValue;
    ++data.levelTextValue;
    // With levelCount 10 and startLevelOnLoop 3, level 10 is followed by 3, while levelTextValue
    // keeps rising.
    if (data.levelValue > settings.levelCount) data.levelValue = settings.startLevelOnLoop;
    SaveManager::SaveData(data);
    LoadSameLevel();
}

void LevelManager::LoadSameLevel() {
    // Both callbacks outlive this call and share this outer pointer: the first fills the slot, the
    // second polls it. An empty slot counts as not done yet.
    auto request = std::make_shared<std::shared_ptr<engine::AsyncOperation>>();
    vantro::SceneTransitionKit::TransitionManager::Play(
        [request] {
            const std::string scene = Extentions::ToStringFast(gameData()->ActiveLevel);
            engine::SceneManager& scenes = engine::Runtime::Current()->Scenes();
            if (!scenes.IsRegistered(scene)) {
                // No load would ever finish: end the transition rather than block input for good.
                engine::Log::Error("LevelManager: no scene \"{}\" is registered; staying on this one", scene);
                *request = std::make_shared<engine::AsyncOperation>();
                (*request)->isDone = true;
                return;
            }
            *request = scenes.LoadSceneAsync(scene);
        },
        [request] { return *request && (*request)->isDone; }, nullptr);
}
