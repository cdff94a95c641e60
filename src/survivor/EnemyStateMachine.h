#pragma once
// An alien of a survivor level: a pooled object walking a navigation mesh in
// its spawner's area. Passive aliens run from the player; aggressive ones warn,
// chase and attack with their style (lunge, hand weapon or projectile).
//
// Lifecycle: the pool fills (Awake: tuning copied from enemyScriptableData),
// the spawner takes it and calls Spawn, the first Start finds the player and
// enters patrol. The states run only once the run has started and never while
// the alien is dead or inert (the boss fight). Death pays the stars, plays out
// and hands the object back to its spawner, which returns it to the pool.
#include <memory>
#include <vector>

#include "core/EnemyData.h"
#include "core/StateManager.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Task.h"
#include "platform/tween/Tween.h"
#include "survivor/EnemyBase.h"
#include "survivor/IDamageable.h"
#include "survivor/ISpawnable.h"

namespace engine {
class Animator;
class BoxCollider;
class Collider;
class GameObject;
class HighlightEffect;
class Image;
class Material;
class MeshRenderer;
class NavAgent;
class ParticleSystem;
struct RenderGroup;
class Transform;
}  // namespace engine

class EnemyPatrolState;
class EnemyChasingState;
class EnemyAttackState;
class EnemyFleeState;

class EnemyStateMachine : public EnemyBase, public IDamageable, public ISpawnable {
public:
    // Shared by every alien's warning fill, so a first hit can cut them all short.
    static constexpr int kDangerFillTweenId = 41;

    EnemyData* enemyScriptableData = nullptr;
    engine::NavAgent* Agent = nullptr;
    engine::Animator* Anim = nullptr;
    engine::Transform* ModelTransform = nullptr;
    engine::HighlightEffect* HLEffect = nullptr;
    engine::Transform* projectilePos = nullptr;
    engine::GameObject* canvas = nullptr;
    // The scene's player (found on the first Start): its transform and damage interface.
    engine::Ref<engine::Transform> Player;
    IDamageable* PlayerDamageable = nullptr;
    engine::ParticleSystem* hitParticle = nullptr;
    float SmoothLookAtSpeed = 6.f;
    int PlayerLayer = 0;  // layer mask
    float shakeDuration = 1.f;
    float shakeStrength = 90.f;
    int shakeVibratio = 10;
    float shakeRandomness = 90.f;
    std::shared_ptr<engine::Material> deadMaterial;
    engine::GameObject* healthBar = nullptr;
    engine::Image* fullImageBar = nullptr;
    engine::Image* whiteImageBar = nullptr;
    engine::GameObject* dangerBar = nullptr;
    engine::Image* redDangerIcon = nullptr;
    float MinDistanceBetweenPoints = 3.f;
    // Beyond FullPoseRange of the player and not attacking, the model poses
    // every DistantPoseInterval frames (see Animator::SetPoseInterval).
    int DistantPoseInterval = 1;
    float FullPoseRange = 0.f;
    bool IsPlayerInRange = false;
    bool IsStartGame = false;
    bool IsAttacking = false;
    // A chase gives up (back to patrol) once the player is this many detect
    // radii away, or off the mesh beyond the agent's reach.
    float ChaseLeaveFactor = 2.f;

    ::StateManager StateManager;
    ::EnemyPatrolState* EnemyPatrolState = nullptr;
    ::EnemyAttackState* EnemyAttackState = nullptr;
    ::EnemyChasingState* EnemyChasingState = nullptr;
    ::EnemyFleeState* EnemyFleeState = nullptr;

    EnemyScriptableData enemyData;
    ::EnemyBehaviourType EnemyBehaviourType = ::EnemyBehaviourType::Passive;
    ::EnemyAttackType EnemyAttackType = ::EnemyAttackType::Melee;
    int enemyProjectile = 0;
    float _maxHealth = 0.f;
    float _currentHealth = 0.f;
    float _damage = 0.f;
    float AttackRange = 0.f;
    float DetectRadius = 0.f;
    float MovementSpeed = 0.f;
    float FleeSpeed = 0.f;
    float ChasingSpeed = 0.f;
    float AttackTriggerTime = 0.f;
    float gainAmount = 0.f;
    engine::Vec3 _transformScaleHolder{1.f};
    engine::BoxCollider* _collider = nullptr;
    engine::Tween damageEffectTween;
    bool isDamaged = false;
    float redBarFillValue = 1.f;
    float whiteBarFillValue = 1.f;

    EnemyStateMachine();
    ~EnemyStateMachine() override;

    // IDamageable: the player's bullets.
    void GetDamage(float damage) override;
    // ISpawnable: the spawner places the alien in its area.
    void Spawn(EnemySpawner* spawner, engine::Vec2 xCoordinates, engine::Vec2 yCoordinates,
               engine::Vec3 randomPoint, bool isStartGame) override;

    void StartGame();
    void PlayerFightingBossSequence();
    // The boss fight has begun: the alien stays inert for the rest of the run.
    bool PlayerFightingBoss() const { return fightingBoss_; }

    void AttackTrigger();
    engine::Task TriggerDelay();
    void SetDangerIconFillAmount(float time);
    void MeleeAttack();
    void MeleeWeaponAttack();
    void RangedAttack();
    engine::Task MeleeAttackSequence();
    engine::Task MeleeWeaponAttackSequence();
    engine::Task RangedAttackSequence();
    void DamageEffect();
    void SetHealthBar();
    void CloseCanvas();
    void Die();
    engine::Task DieSequence();
    void CheckPlayerInZone();
    static int GetRandomParticle();

    // A destination in the spawner's area: on the mesh, at least
    // MinDistanceBetweenPoints from `awayFrom`. False after a bounded number of
    // draws (logged once per spawner); the caller keeps the alien where it is.
    bool DrawDestination(const engine::Vec3& awayFrom, engine::Vec3& out);
    // Sends the agent toward the player; false when the player is beyond the
    // mesh by more than the agent reaches.
    bool ChasePlayer();
    void LookAt(const engine::Vec3& point, float speed);
    // The nearest walkable point (the point itself when there is no mesh near).
    engine::Vec3 KeepOnMesh(const engine::Vec3& point) const;
    bool WarningRunning() const { return warning_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr int kMaxDestinationDraws = 24;

private:
    void SetModelMaterial(bool dead);
    // Whether the last frame drew any part of the model.
    bool ModelSeen() const;
    // Lets the animator skip the pose while no part of the model is seen.
    void UpdateAnimationCulling(bool seen);
    void FinishDeath();
    engine::Task FinishDeathNextFrame();

    struct States;
    std::unique_ptr<States> states_;
    // The model's own renderers: they live and are pooled with the alien.
    std::vector<engine::MeshRenderer*> renderers_;
    mutable std::shared_ptr<engine::RenderGroup> group_;  // the renderers' shared group, once found
    std::vector<std::shared_ptr<engine::Material>> materials_;
    // The player's own colliders on PlayerLayer: the range check tests them
    // directly instead of searching the whole world for the player.
    static constexpr int kPlayerBodies = 2;
    engine::Ref<engine::Collider> playerBodies_[kPlayerBodies];
    bool fightingBoss_ = false;
    bool warning_ = false;
    bool dying_ = false;  // between Die and the hand-back to the spawner
    bool firstStartDone_ = false;
    bool loggedNoDestination_ = false;
};
