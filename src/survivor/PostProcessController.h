#pragma once
// The survivor level's screen effects: a short vignette pulse when the player
// is hurt; the player's flight writes the chromatic aberration.
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class PostProcessVolume;
struct VignetteSettings;
struct ChromaticAberrationSettings;
}  // namespace engine

class PostProcessController : public MonoSingleton<PostProcessController> {
public:
    engine::Ref<engine::PostProcessVolume> ppVolume;
    engine::VignetteSettings* vignette = nullptr;
    engine::ChromaticAberrationSettings* ChromaticAberration = nullptr;

    void Awake() override;
    void Start() override;
    void VignetteEffect();

private:
    void Bind();
};
