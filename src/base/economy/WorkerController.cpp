/*
 * Places a worker on the planet, works out its speeds and runs its state machine on the physics
 * step. Start sets the body upright, computes the speeds and creates the six states; after a
 * random delay StartStatesAfter chooses the first one. Movement treats the direction away from
 * sphereCenter as up, not the world's y axis. Events can replace the state at any time after the
 * states exist, and statesCreated_ makes their handlers do nothing before that.
 */
#include "base/economy/WorkerController.h"

#include <algorithm>
#include <cmath>

#include "base/economy/WorkerStates.h"
#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/WorkerData.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"

namespace math = engine::math;
using engine::Vec3;

namespace {

// Applies the level to the base value by percentage or by fixed amount; both ways receive the same
// clamp settings.
float Evaluate(const WorkerAutoSettings& s, int level) {
    return s.ValueIncreaseType == IncreaseType::PERCENTILE
               ? Extentions::CalculatePercent(s.BaseValue, s.ValueIncreaseAmount, level, s.UseClamp,
                                              s.ClampMin, s.ClampMax)
               : Extentions::CalculateLinear(s.BaseValue, s.ValueIncreaseAmount, level, s.UseClamp,
                                             s.ClampMin, s.ClampMax);
}

}  // namespace

WorkerController::~WorkerController() = default;

void WorkerController::Start() {
    // Keeps the dig spot, because GoToTheRocket overwrites TargetPoint.
    TargetPointHolder = TargetPoint;
    // The planet is a sphere: the worker stands at its spot along the spot's
    // own up direction, upright, rather than keeping a world height.
    if (engine::Transform* spot = TargetPoint.Get()) {
        // A missing centre counts as the world origin. With the centre at the origin, a spot at
        // (0, 20, 0) and a standOffset of 0.5, the worker stands at (0, 20.5, 0).
        engine::Transform* centre = sphereCenter.Get();
        const Vec3 c = centre ? centre->position() : Vec3(0.f);
        const Vec3 up = math::SafeNormalize(spot->position() - c);
        const Vec3 p = spot->position() + up * standOffset;
        transform()->SetPositionAndRotation(p, math::FromToRotation(math::Up, up));
        // Clears any speed from before the move, which would otherwise carry the body away from
        // its spot.
        if (engine::Rigidbody* body = Rb.Get()) body->SetVelocity(Vec3(0.f));
    }
    SetAnimationIDs();
    CalculateWorkerSettings();
    SetStates();
}

void WorkerController::OnEnable() {
    EventManager::OnUpgradeWorkers.Add<&WorkerController::CalculateWorkerSettings>(this);
    EventManager::OnSetAllWorkersEmpty.Add<&WorkerController::SetEmptyState>(this);
    EventManager::OnGoToTheRocket.Add<&WorkerController::GoToTheRocket>(this);
    EventManager::OnWorkerLandTheRocket.Add<&WorkerController::LandTheRocket>(this);
}

void WorkerController::OnDisable() {
    EventManager::OnUpgradeWorkers.Remove<&WorkerController::CalculateWorkerSettings>(this);
    EventManager::OnSetAllWorkersEmpty.Remove<&WorkerController::SetEmptyState>(this);
    EventManager::OnGoToTheRocket.Remove<&WorkerController::GoToTheRocket>(this);
    EventManager::OnWorkerLandTheRocket.Remove<&WorkerController::LandTheRocket>(this);
}

// Ticked here and not per frame because MoveTowardsTarget scales its step by the fixed time step.
void WorkerController::FixedUpdate() {
    WorkerStateManager.Tick();
}

void WorkerController::SetAnimationIDs() {
    IsWalkID = engine::Animator::StringToHash("isWalk");
    IsDiggingID = engine::Animator::StringToHash("isDigging");
}

// Starts from the base values each time, so repeated upgrade events do not add up on top of each
// other.
void WorkerController::CalculateWorkerSettings() {
    if (!WorkerData) return;
    ::GameData& data = *vantro::GlobalData::GameData();
    const GameDataMineSettings* mine = data.FindMineSettings(data.ActivePlanet);
    // A planet with no mine entry counts as level 0.
    const int level = mine ? mine->MiningAreaLevel : 0;
    WorkerSpeed = Evaluate(WorkerData->SpeedSettings, level);
    WorkerWorkingSpeed = Evaluate(WorkerData->WorkSettings, level);
}

void WorkerController::SetStates() {
    // The leading colons are needed: inside the class the plain name means the member, not the
    // state type. Each state is given this worker, which owns it.
    WorkerDoNothingState = std::make_unique<::WorkerDoNothingState>(this);
    WorkerIdleState = std::make_unique<::WorkerIdleState>(this);
    WorkerWalkState = std::make_unique<::WorkerWalkState>(this);
    WorkerDiggingState = std::make_unique<::WorkerDiggingState>(this);
    WorkerReturnMiningAreaState = std::make_unique<::WorkerReturnMiningAreaState>(this);
    WorkerGoRocketState = std::make_unique<::WorkerGoRocketState>(this);
    statesCreated_ = true;
    // Random start keeps the crew out of step.
    StartRoutine(StartStatesAfter(engine::Random::Range(0, 3000)));
}

engine::Task WorkerController::StartStatesAfter(int milliseconds) {
    [[maybe_unused]] bool waited = co_await engine::Milliseconds(milliseconds);
    // An outside event may have set a state meanwhile (a jump, a rocket); it wins.
    if (WorkerStateManager.currentState) co_return;
    // With a dig spot the worker begins by digging, since Start has already placed it there and no
    // walk is needed.
    WorkerStateManager.SetState(TargetPoint ? WorkerDiggingState.get() : WorkerIdleState.get());
}

// The order matters: the body is first aligned with the ground, because MoveTowardsTarget uses its
// up direction to flatten the path.
void WorkerController::WorkerMove() {
    AdjustOrientationToSphere();
    MoveTowardsTarget();
    ApplyGravityToCharacter();
}

// Looks for the planet's surface up to 2 units below and keeps the old rotation if there is none.
// The new rotation is built from world up each time, so the body holds no heading of its own;
// facing is left to the model in TurnModelTowards.
void WorkerController::AdjustOrientationToSphere() {
    engine::RaycastHit hit;
    const Vec3 down = -math::SafeNormalize(transform()->up());
    if (engine::Physics::Raycast(transform()->position(), down, hit, 2.f, sphereLayer))
        transform()->SetRotation(math::FromToRotation(math::Up, hit.normal));
}

void WorkerController::MoveTowardsTarget() {
    engine::Rigidbody* body = Rb.Get();
    engine::Transform* target = TargetPoint.Get();
    if (!body || !target) return;
    const Vec3 pos = transform()->position();
    // Along the ground: the straight line to a spot further round the planet
    // would run into it, so the part of the direction into the ground is dropped.
    const Vec3 up = math::SafeNormalize(transform()->up());
    Vec3 d = math::SafeNormalize(target->position() - pos);
    // Normalised again so that a steep target does not slow the worker. With up (0, 1, 0), a
    // direction of (0.6, -0.8, 0) flattens to (0.6, 0, 0) and becomes (1, 0, 0).
    d = math::SafeNormalize(d - up * glm::dot(d, up));
    body->MovePosition(body->position() + d * WorkerSpeed * engine::Time::fixedDeltaTime());
}

// Pulls towards the planet's centre, so a worker on the far side is held to the ground as well.
void WorkerController::ApplyGravityToCharacter() {
    engine::Rigidbody* body = Rb.Get();
    engine::Transform* centre = sphereCenter.Get();
    if (!body || !centre) return;
    const Vec3 up = math::SafeNormalize(transform()->position() - centre->position());
    body->AddForce(-up * gravity, engine::ForceMode::Acceleration);
}

// A missing target gives 0, the same as having arrived. From (0, 5, 0) to (3, 9, 4) the result is
// 5, as the height difference is dropped.
float WorkerController::FlatDistanceTo(const engine::Transform* target) const {
    if (!target) return 0.f;
    const Vec3 self = transform()->position();
    Vec3 t = target->position();
    t.y = self.y;
    return glm::length(t - self);
}

void WorkerController::SetWalkAnimation(bool walk, bool dig) {
    if (engine::Animator* anim = WorkerAnimator.Get()) {
        anim->SetBool(IsWalkID, walk);
        anim->SetBool(IsDiggingID, dig);
    }
}

void WorkerController::TurnModelTowards(const Vec3& worldPoint) {
    engine::Transform* model = WorkerModelTransform.Get();
    if (!model) return;
    // Worked out in the worker's own space, so that dropping y leaves a turn about its up axis
    // alone. A point along local z gives 0 degrees and one along local x gives 90.
    Vec3 local = transform()->InverseTransformPoint(worldPoint);
    local.y = 0.f;
    // A point straight above, below or at the worker gives no direction to face.
    if (glm::dot(local, local) < 1e-8f) return;
    const float yaw = std::atan2(local.x, local.z) * math::kRad2Deg;
    // Ends a turn still in progress, which would otherwise compete with the new one for the same
    // rotation.
    engine::Tweens::Kill(model);
    engine::Tweens::RotateLocal(model, Vec3(0.f, yaw, 0.f), 0.5f);
}

void WorkerController::StopBody() {
    if (engine::Rigidbody* body = Rb.Get()) body->SetVelocity(Vec3(0.f));
}

void WorkerController::SetEmptyState() {
    if (!statesCreated_) return;
    WorkerStateManager.SetState(WorkerDoNothingState.get());
}

// Passes through the do-nothing state so that the walk is set as a change of state even when the
// worker was already walking.
void WorkerController::ResetStates() {
    if (!statesCreated_) return;
    WorkerStateManager.SetState(WorkerDoNothingState.get());
    WorkerStateManager.SetState(WorkerWalkState.get());
}

void WorkerController::GoToTheRocket(engine::Transform* rocketTransform) {
    if (!statesCreated_) return;
    TargetPoint.Reset(rocketTransform);
    // The raised speed, for example 10 in place of 2, lasts until CalculateWorkerSettings next
    // writes the value. It is set along with the target before the state changes.
    WorkerSpeed *= 5.f;
    WorkerStateManager.SetState(WorkerGoRocketState.get());
}

void WorkerController::LandTheRocket(engine::Transform* rocketTransform, float duration) {
    if (!statesCreated_) return;
    WorkerStateManager.SetState(WorkerDoNothingState.get());
    // Read before the worker is hidden by a zero scale. If the event comes again while it is
    // hidden, the scale read is 0 and a scale of 1 is restored instead.
    const Vec3 scale = transform()->localScale();
    transform()->SetLocalScale(Vec3(0.f));
    StartRoutine(AfterLandTheRocketCoroutine(engine::Ref<engine::Transform>(rocketTransform),
                                             scale.x > 0.f ? scale : Vec3(1.f), duration));
}

engine::Task WorkerController::AfterLandTheRocketCoroutine(engine::Ref<engine::Transform> rocketTransform,
                                                           Vec3 targetScale, float duration) {
    // The random part spreads the crew out: with a duration of 3, each worker appears after 4 to 7
    // seconds.
    [[maybe_unused]] bool waited = co_await engine::Seconds(duration + engine::Random::Range(1.f, 4.f));
    // Out at the rocket, standing on the ground beside it rather than inside it.
    if (engine::Transform* rocket = rocketTransform.Get()) {
        engine::Transform* centre = sphereCenter.Get();
        const Vec3 c = centre ? centre->position() : Vec3(0.f);
        const Vec3 up = math::SafeNormalize(rocket->position() - c);
        transform()->SetPositionAndRotation(rocket->position() + up * standOffset,
                                            math::FromToRotation(math::Up, up));
    }
    // Done even when the rocket is gone, so the worker does not stay invisible.
    transform()->SetLocalScale(targetScale);
    WorkerStateManager.SetState(WorkerWalkState.get());
}
