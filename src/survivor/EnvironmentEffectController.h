#pragma once
// A background meteor: flies a looping spline through its path points,
// spinning; with isReduce it shows one lap after a random delay and then
// keeps flying unseen.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Transform;
}

enum class EnvironmentEffectType : std::int32_t { METEOR_EFFECT = 0 };

class EnvironmentEffectController : public engine::Behaviour {
public:
    EnvironmentEffectType environmentEffectType = EnvironmentEffectType::METEOR_EFFECT;
    std::vector<engine::Transform*> pathTransformRefs;
    bool isReduce = false;
    float pathCompleteDuration = 20.f;  // seconds per lap
    std::vector<engine::Vec3> pathPoses;
    engine::Vec3 scaleHolder{1.f};
    float delay = 0.f;

    void EnvironmentMeteorEffect();
    void ReduceLoop();

    void Awake() override;
    void Start() override;
};
