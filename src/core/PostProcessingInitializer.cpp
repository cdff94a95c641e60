/*
 * Copies one stored setting onto the layer of whichever camera is the main one at that moment, so
 * it has to be applied again when a scene load brings another camera.
 */
#include "core/PostProcessingInitializer.h"

#include "core/GlobalData.h"
#include "platform/camera/Camera.h"
#include "platform/fx/PostProcessLayer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace vantro {

namespace {
void Apply() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::PostProcessLayer* layer = cam->gameObject()->GetComponent<engine::PostProcessLayer>();
    if (!layer) return;
    layer->SetEnabled(GlobalData::GetActiveGameSettings()->postProcessEnabled == PostProcessStatus::Enable);
}
}  // namespace

// Each call adds one more listener, so call it once per run.
void PostProcessingInitializer::Initialize() {
    Apply();
    engine::Runtime::Current()->Scenes().AddSceneLoadedListener(
        [](engine::Scene&, engine::LoadSceneMode mode) {
            if (mode == engine::LoadSceneMode::Single) Apply();
        });
}

}  // namespace vantro
