/*
 * Enabling a volume registers it with the effects system; disabling removes it, without creating
 * that system if absent.
 */
#include "platform/fx/PostProcessVolume.h"

#include "platform/fx/FxSystem.h"
#include "platform/scene/Runtime.h"

namespace engine {

void PostProcessVolume::OnEnable() {
    Runtime::Current()->GetOrAddSystem<FxSystem>().Add(*this);
}

void PostProcessVolume::OnDisable() {
    if (auto* fx = Runtime::Current()->GetSystem<FxSystem>()) fx->Remove(*this);
}

}  // namespace engine
