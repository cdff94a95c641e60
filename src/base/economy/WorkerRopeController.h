#pragma once
// The rope that comes down and pulls a freed worker away (one per base
// scene). Raising the planet's rescued-worker count and saving it at once
// happens here, when the rope is sent.
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/Object.h"
#include "platform/scene/Task.h"

namespace engine {
class Transform;
}

class WorkerRopeController : public MonoSingleton<WorkerRopeController> {
public:
    PlanetType planetType = PlanetType::PLANET_1;
    // The rope's end.
    engine::Ref<engine::Transform> ropePoint;
    float connectTime = 2.f;
    engine::Ref<engine::Transform> worker;

    void PullTheWorker(engine::Transform* targetPoint, engine::Transform* worker);
    engine::Task PullTheWorkerSequence();
};
