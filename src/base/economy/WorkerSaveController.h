#pragma once
// A caged worker: tumbles restlessly under a help sign until the player holds
// still by the cage long enough; then it turns, a rope pulls it away and a
// thank-you sign and fireworks show. The rescue is kept per cage position in
// the record, so a freed cage stays empty on the next visit.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Task.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class RescueWorkerLockCanvasController;
struct RescuedWorkersSaveSettings;

class WorkerSaveController : public engine::Behaviour {
public:
    std::int32_t rescueIndexToGameData = 0;
    engine::Ref<engine::GameObject> helpMeText;
    engine::Ref<engine::GameObject> thanksText;
    engine::Ref<engine::Transform> modelTransform;
    engine::Ref<engine::Transform> ropeConnectPoint;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::ParticleSystem> fireworkParticle;
    engine::Ref<RescueWorkerLockCanvasController> rescueWorkerLockCanvasController;
    bool isSaved = false;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Task SavedSequence();
    // Starts SavedSequence on this worker (the lock gauge calls it).
    void StartSavedSequence();
    void IdleRotate();

private:
    RescuedWorkersSaveSettings* CageEntry() const;
};
