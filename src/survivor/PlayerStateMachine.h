#pragma once
// The player on a survivor level: the rise into the scene, flight steered by
// the joystick, automatic aiming and firing of the selected weapon, the armor
// and its bar, and the end of the run (death, fuel out or return), after which
// it loads the base level again.
//
// Two state machines run side by side, ticked every frame, movement first:
//   movement: DoNothing -> Idle <-> Movement -> Die
//   attack:   DoNothing -> EnemySearch <-> Attack -> DoNothing
// Only the first OnStopAllPlayerControl of a run counts.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/StateManager.h"
#include "platform/anim/Rig.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"
#include "platform/tween/Sequence.h"
#include "survivor/IDamageable.h"

namespace engine {
class Animator;
class Camera;
class CameraBrain;
class Collider;
class FloatingJoystick;
class HighlightEffect;
class Image;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class GameData;
class IState;
class PlayerAttackState;
class PlayerDieState;
class PlayerDoNothingState;
class PlayerEnemySearchState;
class PlayerIdleState;
class PlayerMovementState;

// One weapon the character can hold.
struct SurvivorWeaponReferenceStruct {
    std::string WeaponName;
    int BulletOfTheWeaponPoolIndex = 0;
    ::WeaponType WeaponType = ::WeaponType::STAR_BLASTER;
    engine::Ref<engine::GameObject> WeaponToBeOpenedObject;
};

class PlayerStateMachine : public engine::Behaviour, public IDamageable {
public:
    static constexpr int kBulletPoolId = 0;
    static constexpr int kTargetBufferSize = 100;

    engine::Ref<engine::Rigidbody> Rb;
    engine::Ref<engine::Animator> PlayerAnimator;
    engine::Ref<engine::Collider> PlayerCollider;
    engine::Ref<engine::Transform> ModelTransform;
    std::vector<engine::Ref<engine::HighlightEffect>> HLEffect;
    std::vector<SurvivorWeaponReferenceStruct> WeaponRefs;
    // Muzzle point of each weapon model, in WeaponType order; MuzzlePos moves to the shown one.
    std::vector<engine::Ref<engine::Transform>> weaponMuzzles;
    float RotationSensivity = 120.f;
    float flySpeed = 6.f;
    float aimLockRotationSpeed = 10.f;
    engine::Ref<engine::Transform> ropePoint;
    engine::Ref<engine::ParticleSystem> takeRopeParticle;
    engine::Ref<engine::ParticleSystem> muzzleParticle;
    engine::Ref<engine::Rig> Rig;
    engine::Ref<engine::TwoBoneIKConstraint> SecondHandTwoBoneIK;
    int TargetLayer = 0;  // layer mask
    engine::Ref<engine::Transform> TargetDirection;
    engine::Ref<engine::Transform> MuzzlePos;
    engine::Ref<engine::GameObject> healthBar;
    engine::Ref<engine::Image> fullImageBar;
    engine::Ref<engine::Image> whiteImageBar;
    StateManager AttackStateManager;
    StateManager MovementStateManager;
    std::unique_ptr<PlayerAttackState> playerAttackState;
    std::unique_ptr<PlayerDieState> playerDieState;
    std::unique_ptr<PlayerEnemySearchState> playerEnemySearchState;
    std::unique_ptr<PlayerIdleState> playerIdleState;
    std::unique_ptr<PlayerMovementState> playerMovementState;
    std::unique_ptr<PlayerDoNothingState> playerDoNothingState;
    int speedID = 0, deathID = 0, inputID = 0, useSecondHandID = 0, shootingID = 0;
    engine::Sequence stopControlSequence;
    bool IsDied = false;
    bool FightingBoss = false;
    bool isStoppingAllControl = false;
    float maxArmor = 100.f;
    float currentArmor = 100.f;
    float AttackRange = 10.f;
    float damage = 10.f;
    float FireRate = 0.5f;
    engine::Vec3 DefaultAimPos{0.f};
    engine::Ref<engine::Transform> ClosestTarget;
    engine::Vec2 FlyMovement{0.f};
    engine::Ref<engine::FloatingJoystick> joystick;
    engine::Ref<engine::CameraBrain> cameraBrain;
    float speedMultiplier = 1.f;
    float dieAnimationDuration = 1.f;
    engine::Vec3 transformLocalScale{1.f};
    float redBarFillValue = 1.f;
    float whiteBarFillValue = 1.f;
    bool once = false;
    // Drives the chromatic aberration of the flight (length / 3.5); the scene may author it.
    engine::Vec2 lastVelocity{0.f};
    // The chromatic-aberration intensity written by the last flight step.
    float chromaticAberration = 0.f;

    PlayerStateMachine();
    ~PlayerStateMachine() override;

    int DeathId() const { return deathID; }
    ::GameData* GameData() const;
    engine::Camera* Camera() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void GetDamage(float damage) override;
    void GameStarted();
    void StopAllControl(PlayerReturnType playerReturnType);
    void TakeTheRope(bool activeType);
    void FightBoss();

    void ThrowTheAmmo();
    void LockToTarget();
    void AimLock();
    void CalculateFlyMovement();
    void PlayerIdleRotate();
    void PlayerAttackRotate();
    static bool GetIsUseSecondHand(WeaponType weaponType);
    float GetRandomAngle();
    void RecoilWeightDelay() {}
    void PlayerMovementRotate() {}

    // Every frame the search runs: the closest target collider's transform
    // within AttackRange on TargetLayer (current poses), or null.
    engine::Transform* FindClosestTarget();
    // Whether target is among the target-layer colliders within AttackRange (current poses).
    bool IsInRange(engine::Transform* target);

    // Exposed for tests and the HUD.
    PlayerReturnType lastReturnType = PlayerReturnType::DIED;

private:
    void SelectAndSetWeaponToBeOpened();
    void SetStates();
    void Flying();
    void StartDelay(float waitingTime, float targetMeter);
    engine::Task EnableBodyAfter(float seconds);
    void ShootEffect();
    void HitEffect();
    void UpdateHealthBar();
    void Die();
    void StopControlsWithDelay();
    void LockedFire();
};
