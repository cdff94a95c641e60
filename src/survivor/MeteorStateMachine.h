#pragma once
// A shootable rock: drifts toward a fixed point in legs, hurts the player on
// contact (and takes a point of damage itself), pays one star when destroyed
// and, unless it is the smallest size, bursts into pieces of the next size
// that fly out and drift on their own.
//
// Pooled: a whole meteor comes from its spawner and goes back through it; a
// piece comes from the next size's pool and goes back there. A drift leg
// belongs to one life of the object: giving the object back ends it, so a
// reused meteor drifts on its new leg only.
#include "core/GameEnums.h"
#include "core/StateManager.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Task.h"
#include "platform/tween/Tween.h"
#include "survivor/EnemyBase.h"
#include "survivor/IDamageable.h"
#include "survivor/ISpawnable.h"

namespace engine {
class Collider;
class HighlightEffect;
class Transform;
}  // namespace engine

class MeteorMovementState;
class MeteorDestroyState;

class MeteorStateMachine : public EnemyBase, public IDamageable, public ISpawnable {
public:
    // Every drift leg heads here at kDriftSpeed, then starts over from the leg's start.
    static constexpr engine::Vec3 kDriftTarget{20.f, -4.f, 0.f};
    static constexpr float kDriftSpeed = 1.f;

    ::EnemyType EnemyType = ::EnemyType::Meteor_Gray_1;
    float MaxHealth = 1.f;
    float GainAmount = 1.f;  // a meteor always pays one star whatever this says
    float Damage = 0.f;
    float Radius = 10.f;
    float Speed = 1.f;
    float MinimumAngleGap = 45.f;
    engine::Transform* modelTransform = nullptr;
    engine::Ref<engine::Transform> player;
    engine::HighlightEffect* hlEffect = nullptr;
    IDamageable* playerDamageable = nullptr;
    int NumberOfSmallMeteors = 3;
    bool IsMainMeteor = false;
    bool IsLastSplitMeteorPart = false;
    bool IsSplitPiece = false;
    float shakeDuration = 1.f;
    float shakeStrength = 90.f;
    int shakeVibratio = 10;
    float shakeRandomness = 90.f;
    engine::Vec3 StartRandomPointMarkerPosition{0.f};
    bool IsStartGame = false;
    engine::Vec3 _transformScaleHolder{1.f};
    float _currentHealth = 0.f;
    // Where the current drift legs start.
    engine::Vec3 _transformPos{0.f};
    ::StateManager MeteorStateManager;
    ::MeteorMovementState* MeteorMovementState = nullptr;
    ::MeteorDestroyState* MeteorDestroyState = nullptr;
    engine::Tween damageEffectTween;

    MeteorStateMachine();
    ~MeteorStateMachine() override;

    void GetDamage(float damage) override;
    void Spawn(EnemySpawner* spawner, engine::Vec2 xCoordinates, engine::Vec2 yCoordinates,
               engine::Vec3 randomPoint, bool isStartGame) override;
    void StartGame();
    void MovementLoop();
    void DamageEffect();
    void Die();
    engine::Task DieSequence();
    void Explode();
    void IdleRotate();
    void MoveTowardUpdate() { IdleRotate(); }
    void GoPool();

    // The running drift leg, if any (read by tests).
    bool IsDrifting() const { return drift_.IsActive(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void StopDrift();
    void FinishDeath();
    engine::Task FinishDeathNextFrame();
    struct States;
    States* states_ = nullptr;
    engine::Tween drift_;
    bool legStartSet_ = false;
    bool dying_ = false;  // between Die and the hand-back
};
