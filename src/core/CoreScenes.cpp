/*
 * Registers a builder for the splash scene and for each level name that has none yet. The builders
 * run later, when a scene is opened, and create that scene's objects.
 */
#include "core/CoreScenes.h"

#include <string>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/MultiTouchManager.h"
#include "core/SplashCanvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

void CoreScenes::AddLevelManagers(LevelType levelType) {
    engine::GameObject* managers = engine::GameObject::Create("GameManager");
    managers->AddComponent<GameManager>()->levelType = levelType;
    engine::GameObject::Create("MultiTouchManager")->AddComponent<MultiTouchManager>();
}

void CoreScenes::Register(engine::SceneManager& scenes) {
    // The bare splash: the start-up flow alone. The levels' own splash look
    // replaces it when the app registers the game's scenes.
    scenes.Register(std::string(kSplashScene), [](engine::Scene&) {
        engine::GameObject::Create("SplashCanvas")->AddComponent<SplashCanvas>();
    });
    for (const auto& level : EnumValues<LevelNames>()) {
        const std::string name(level.name);
        // Keeps a builder that was registered earlier instead of replacing it with the bare one.
        if (scenes.IsRegistered(name)) continue;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "Base" further inside a name still gives SURVIVOR.
        const LevelType type = name.rfind("Base", 0) == 0 ? LevelType::BASE : LevelType::SURVIVOR;
        // The type is captured by value because the loop's variables are gone when the builder
        // runs.
        scenes.Register(name, [type](engine::Scene&) { AddLevelManagers(type); });
    }
}
