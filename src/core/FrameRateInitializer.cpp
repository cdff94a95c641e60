/*
 * Init applies the active settings' frame rate at once and registers a listener that reads it
 * afresh, so a second call would add a second listener.
 */
#include "core/FrameRateInitializer.h"

#include "core/GlobalData.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Runtime.h"

namespace vantro {

namespace {
void Apply() {
    engine::RenderSettings::SetTargetFrameRate(GlobalData::GetActiveGameSettings()->frameRate);
}
}  // namespace

void FrameRateInitializer::Init() {
    Apply();
    engine::Runtime::Current()->Scenes().AddSceneLoadedListener(
        [](engine::Scene&, engine::LoadSceneMode) { Apply(); });
}

}  // namespace vantro
