#pragma once
// Walks the player over the planet: joystick input smoothed into a local
// velocity, the up axis kept on the surface normal, a pull towards the centre,
// the model raised near space-jump objects, and the body frozen while standing.
// The player's frame is carried along the surface step by step (never rebuilt
// from world up), so a straight walk follows a great circle anywhere on the planet.
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/Task.h"

namespace engine {
class FloatingJoystick;
class Rigidbody;
class TrailRenderer;
class Transform;
}  // namespace engine

class JoystickMovement : public engine::Behaviour {
public:
    engine::Ref<engine::FloatingJoystick> moveJoystick;
    bool useRefRigidBody = false;
    engine::Ref<engine::Rigidbody> rb;
    std::vector<engine::Ref<engine::TrailRenderer>> footAndHandTrails;
    float speed = 5.f;
    int sphereLayer = 0;  // layer mask of the planet's surface collider
    engine::Ref<engine::Transform> sphereCenter;
    float gravity = 10.f;
    engine::Ref<engine::Transform> playerModelTransform;
    int spaceJumpLayer = 0;  // layer mask of the objects that raise the model
    float maxY = 0.f;
    float minY = 0.f;
    engine::Vec3 moveAmount{0.f};
    engine::Vec3 smoothMoveVelocity{0.f};
    bool isPlayerMove = false;
    bool stopMovement = false;
    std::unique_ptr<engine::CancellationTokenSource> cts;

    void SetJoystickPlayerMovement(bool isStop);
    void OpenOrCloseTrails(bool canOpen);
    void GoToTheRocket(engine::Transform* rocketTransform);
    void AdjustOrientationToSphere();
    void ApplyGravityToCharacter();
    void PlayerModelHeightChecker();
    void RigidBodyFreezeController(const engine::Vec3& moveDir);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Task OpenTrailsAfterStart();
    engine::Task FreezeAfterStop(engine::CancellationToken token);
    engine::Vec3 ReadMoveDirection() const;
};
