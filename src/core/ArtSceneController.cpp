/*
 * Loads a scene by name through the current runtime's scene manager.
 */
#include "core/ArtSceneController.h"

#include "platform/scene/Runtime.h"

void ArtSceneController::Load(const std::string& sceneName) {
    engine::Runtime::Current()->Scenes().LoadScene(sceneName);
}
