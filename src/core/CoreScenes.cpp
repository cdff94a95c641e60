#include "core/CoreScenes.h"

#include <string>

#include "core/GameEnums.h"
#include "core/SplashCanvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

void CoreScenes::AddLevelManagers() {}

void CoreScenes::Register(engine::SceneManager& scenes) {
    scenes.Register(std::string(kSplashScene), [](engine::Scene&) {
        engine::GameObject::Create("SplashCanvas")->AddComponent<SplashCanvas>();
    });
    for (const auto& level : EnumValues<LevelNames>()) {
        const std::string name(level.name);
        if (scenes.IsRegistered(name)) continue;
        scenes.Register(name, [](engine::Scene&) { AddLevelManagers(); });
    }
}
