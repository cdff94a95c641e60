#pragma once
// The run-end banners: "out of fuel" drops in and shakes, "you died" fades
// and grows in. Each plays at most once per scene.
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"

namespace engine {
class Image;
}

class FeedbacksPanelManager : public MonoSingleton<FeedbacksPanelManager> {
public:
    engine::Ref<engine::GameObject> outOfFuelObject;
    engine::Ref<engine::GameObject> youDiedObject;
    engine::Ref<engine::Image> youDiedImage;
    float imageFadeDuration = 0.75f;
    float objectScaleDuration = 0.4f;
    engine::Sequence outOfFuelSequence;
    engine::Sequence diedSequence;
    bool outOfFuelOnce = false;
    bool diedOnce = false;

    void PlayOutOfFuelFeedback();
    void YouDiedFeedback();

private:
    static void StopCameraFollow();
};
