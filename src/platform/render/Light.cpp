/*
 * Adds the light to the RenderSystem on enable and removes it on disable, where a missing system
 * is simply skipped.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Runtime.h"

namespace engine {

void Light::OnEnable() {
    Runtime::Current()->GetOrAddSystem<RenderSystem>().Add(*this);
}

void Light::OnDisable() {
    if (auto* r = Runtime::Current()->GetSystem<RenderSystem>()) r->Remove(*this);
}

}  // namespace engine
