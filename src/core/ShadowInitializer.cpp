/*
 * Copies the shadow quality of the active game settings into the render settings.
 */
#include "core/ShadowInitializer.h"

#include "core/GlobalData.h"
#include "platform/render/RenderSettings.h"

namespace vantro {

void ShadowInitializer::Initialize() {
    engine::RenderSettings::SetShadowQuality(GlobalData::GetActiveGameSettings()->shadowQuality);
}

}  // namespace vantro
