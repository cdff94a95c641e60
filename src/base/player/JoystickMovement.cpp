/*
 * Turns stick input into movement across a sphere in two stages. Update reads the stick, eases
 * moveAmount in the player's local frame and switches between running and standing. FixedUpdate
 * aligns the player to the surface, moves the body by moveAmount and adds the pull. Setting
 * stopMovement halts both stages, which leaves the transform free for tweens such as the jump to
 * the rocket.
 */
#include "base/player/JoystickMovement.h"

#include <algorithm>

#include "base/player/PlayerBaseLevelAnimationController.h"
#include "base/player/PlayerMeshController.h"
#include "core/EventManager.h"
#include "core/Extentions.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FloatingJoystick.h"

using engine::Quat;
using engine::RigidbodyConstraints;
using engine::Vec3;
namespace math = engine::math;

// With useRefRigidBody set, the rb assigned beforehand is kept instead of the one on this object.
void JoystickMovement::Awake() {
    if (!useRefRigidBody) rb.Reset(gameObject()->GetComponent<engine::Rigidbody>());
    StartRoutine(OpenTrailsAfterStart());
}

engine::Task JoystickMovement::OpenTrailsAfterStart() {
    cts = std::make_unique<engine::CancellationTokenSource>();
    co_await engine::Milliseconds(200);
    OpenOrCloseTrails(true);
}

void JoystickMovement::OnEnable() {
    EventManager::OnSetPlayerMovement.Add(this, &JoystickMovement::SetJoystickPlayerMovement);
    EventManager::OnGoToTheRocket.Add(this, &JoystickMovement::GoToTheRocket);
}

void JoystickMovement::OnDisable() {
    EventManager::OnSetPlayerMovement.Remove(this, &JoystickMovement::SetJoystickPlayerMovement);
    EventManager::OnGoToTheRocket.Remove(this, &JoystickMovement::GoToTheRocket);
}

void JoystickMovement::SetJoystickPlayerMovement(bool isStop) {
    stopMovement = isStop;
    PlayerBaseLevelAnimationController::Instance()->SetPlayerAnimationBoolParameter("isRun", false);
    OpenOrCloseTrails(!isStop);
}

// The time is how long a trail lasts behind the limb, so 0 makes it vanish without disabling the
// renderer.
void JoystickMovement::OpenOrCloseTrails(bool canOpen) {
    for (auto& trail : footAndHandTrails)
        if (engine::TrailRenderer* t = trail.Get()) t->time = canOpen ? 0.5f : 0.f;
}

// Gives a local direction, x to the side and z ahead, or zero without a joystick. A stick at (0.3,
// 0.4) becomes (0.6, 0, 0.8), which at speed 5 asks for a velocity of (3, 0, 4).
Vec3 JoystickMovement::ReadMoveDirection() const {
    const engine::FloatingJoystick* joystick = moveJoystick.Get();
    if (!joystick) return Vec3(0.f);
    // Only the direction counts: any deflection walks at full speed.
    return math::SafeNormalize(Vec3(joystick->Horizontal(), 0.f, joystick->Vertical()));
}

void JoystickMovement::Update() {
    if (stopMovement) return;
    const Vec3 moveDir = ReadMoveDirection();
    // smoothMoveVelocity is SmoothDamp's own running state and must survive between frames. The
    // raw direction, not the eased one, goes to the freeze controller, so the run animation reacts
    // at once while the speed still ramps.
    moveAmount =
        math::SmoothDamp(moveAmount, moveDir * speed, smoothMoveVelocity, 0.1f, engine::Time::deltaTime());
    RigidBodyFreezeController(moveDir);
}

// Acts only on the change between standing and moving, with isPlayerMove remembering the last
// side. Frames without a change fall through both branches, so animations and routines are not
// restarted.
void JoystickMovement::RigidBodyFreezeController(const Vec3& moveDir) {
    const bool standing = math::Approximately(moveDir, Vec3(0.f));
    if (standing && isPlayerMove) {
        PlayerMeshController::Instance()->StopPlayerFlyOnSpace();
        PlayerBaseLevelAnimationController::Instance()->SetPlayerAnimationBoolParameter("isRun", false);
        isPlayerMove = false;
        // Drops any earlier source before making a new one, so at most one freeze is waiting under
        // a live token.
        if (cts) cts->Cancel();
        cts = std::make_unique<engine::CancellationTokenSource>();
        StartRoutine(FreezeAfterStop(cts->Token()));
    } else if (!standing && !isPlayerMove) {
        PlayerMeshController::Instance()->PlayPlayerFlyOnSpace();
        PlayerBaseLevelAnimationController::Instance()->SetPlayerAnimationBoolParameter("isRun", true);
        isPlayerMove = true;
        // A freeze still waiting from the last stop must be cancelled here, or it would lock the
        // body in the middle of the new walk.
        if (cts) {
            cts->Cancel();
            cts.reset();
        }
        if (engine::Rigidbody* body = rb.Get()) body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    }
}

// The half second lets the eased velocity die away before X and Z are locked. A cancelled wait
// yields false and leaves the constraints as they are.
engine::Task JoystickMovement::FreezeAfterStop(engine::CancellationToken token) {
    if (!co_await engine::Milliseconds(500, token)) co_return;
    if (engine::Rigidbody* body = rb.Get())
        body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                             RigidbodyConstraints::FreezePositionZ);
}

void JoystickMovement::FixedUpdate() {
    if (stopMovement) return;
    // Alignment comes before the move, because moveAmount is turned into world space with the
    // player's rotation and should follow the surface under the feet now.
    AdjustOrientationToSphere();
    PlayerModelHeightChecker();
    if (engine::Rigidbody* body = rb.Get()) {
        const Vec3 delta = transform()->TransformDirection(moveAmount);
        body->MovePosition(body->position() + delta * engine::Time::fixedDeltaTime());
    }
    ApplyGravityToCharacter();
}

// Looks for the surface up to 2 units below the player. On a miss the rotation stays as it was.
void JoystickMovement::AdjustOrientationToSphere() {
    engine::RaycastHit hit;
    const Vec3 down = -math::SafeNormalize(transform()->up());
    if (!engine::Physics::Raycast(transform()->position(), down, hit, 2.f, sphereLayer)) return;
    // Turn the frame the player already has by the small step from its up to the new normal, so
    // heading and camera are carried along the surface. A fixed world-up reference instead flips
    // the frame at the point opposite it, and the player circles there.
    const Quat rotation = transform()->rotation();
    // The product feeds into itself every step, so it is normalised to keep rounding errors from
    // building up in the quaternion.
    transform()->SetRotation(glm::normalize(math::FromToRotation(transform()->up(), hit.normal) * rotation));
}

void JoystickMovement::PlayerModelHeightChecker() {
    engine::Transform* model = playerModelTransform.Get();
    if (!model) return;
    const bool nearJump = Extentions::GetClosest(model, spaceJumpLayer, 1.f) != nullptr;
    const Vec3 target(0.f, nearJump ? maxY : minY, 0.f);
    // At a 0.02 second step t is 0.1, so the model covers a tenth of the remaining height each
    // time. The clamp stops a step longer than 0.2 seconds from overshooting.
    const float t = std::clamp(engine::Time::fixedDeltaTime() * 5.f, 0.f, 1.f);
    model->SetLocalPosition(math::Lerp(model->localPosition(), target, t));
}

// Gravity is positive here and the direction is negated, the reverse of GravityAttractor's sign.
// Acceleration mode makes the pull independent of the body's mass.
void JoystickMovement::ApplyGravityToCharacter() {
    engine::Rigidbody* body = rb.Get();
    engine::Transform* centre = sphereCenter.Get();
    if (!body || !centre) return;
    const Vec3 up = math::SafeNormalize(transform()->position() - centre->position());
    body->AddForce(-up * gravity, engine::ForceMode::Acceleration);
}

// Movement stops first, even for a null rocket, so FixedUpdate does not fight the jump. The jump
// takes 0.5 seconds and the shrink runs from 0.4 to 0.6, so the player disappears as it arrives.
void JoystickMovement::GoToTheRocket(engine::Transform* rocketTransform) {
    SetJoystickPlayerMovement(true);
    if (!rocketTransform) return;
    engine::Transform* self = transform();
    engine::Tweens::NewSequence(self)
        .Append(engine::Tweens::Jump(self, rocketTransform->position(), 1.5f, 1, 0.5f))
        .Insert(0.4f, engine::Tweens::Scale(self, 0.f, 0.2f))
        .SetUpdate(engine::UpdateMode::Fixed);
}
