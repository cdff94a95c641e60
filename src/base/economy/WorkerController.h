#pragma once
// A mining worker: walks over the planet to its dig spot, digs, carries what
// it dug to the stack area and back, forever. The walking and digging is
// presentation; the pieces come from the mining manager's timer. The mining
// manager activates the worker and hands it its dig spot (TargetPoint) before
// the worker's own start-up runs.
#include <cstdint>
#include <memory>

#include "core/StateManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Task.h"

class WorkerData;
class IState;
namespace engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace engine

class WorkerController : public engine::Behaviour {
public:
    ::WorkerData* WorkerData = nullptr;
    engine::Ref<engine::Animator> WorkerAnimator;
    // The visual model; turns about the worker's up axis to face where it goes.
    engine::Ref<engine::Transform> WorkerModelTransform;
    engine::Ref<engine::Rigidbody> Rb;
    engine::Ref<engine::Transform> MineStackArea;
    int sphereLayer = 0;  // layer mask of the planet's surface
    engine::Ref<engine::Transform> sphereCenter;
    float gravity = 10.f;
    // Height of the body's pivot over the ground where it stands.
    float standOffset = 0.5f;

    StateManager WorkerStateManager;
    std::unique_ptr<IState> WorkerDoNothingState, WorkerIdleState, WorkerWalkState, WorkerDiggingState,
        WorkerReturnMiningAreaState, WorkerGoRocketState;

    float WorkerSpeed = 0.f;
    float WorkerWorkingSpeed = 0.f;
    engine::Ref<engine::Transform> TargetPoint;
    engine::Ref<engine::Transform> TargetPointHolder;
    int IsWalkID = 0;
    int IsDiggingID = 0;

    ~WorkerController() override;

    void SetAnimationIDs();
    void CalculateWorkerSettings();
    void SetStates();
    void WorkerMove();
    void AdjustOrientationToSphere();
    void MoveTowardsTarget();
    void ApplyGravityToCharacter();
    void SetEmptyState();
    void ResetStates();
    void GoToTheRocket(engine::Transform* rocketTransform);
    void LandTheRocket(engine::Transform* rocketTransform, float duration);
    engine::Task AfterLandTheRocketCoroutine(engine::Ref<engine::Transform> rocketTransform,
                                             engine::Vec3 targetScale, float duration);

    // --- helpers of the states
    // Distance to `target` in the world's horizontal plane (heights ignored).
    float FlatDistanceTo(const engine::Transform* target) const;
    void SetWalkAnimation(bool walk, bool dig);
    // Turns the model towards a world point over 0.5 s, about the worker's up axis only.
    void TurnModelTowards(const engine::Vec3& worldPoint);
    void StopBody();
    bool HasStarted() const { return WorkerStateManager.currentState != nullptr || statesCreated_; }
    IState* CurrentState() const { return WorkerStateManager.currentState; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    engine::Task StartStatesAfter(int milliseconds);
    bool statesCreated_ = false;
};
