/*
 * Declares a component that is both an EnemyBase and an IDamageable, so a shot such as
 * BulletController's can find it through the IDamageable interface and hand it damage. Attacking
 * and dying are each split into a plain method and a Task coroutine that can wait across frames.
 * Tuning values, scene references and health are public, while the loop flag, the bar tweens and
 * the saved materials are private.
 */
#pragma once
// A planet boss: waits in its area until the player flies in, then wanders on
// its navigation surface throwing volleys of projectiles until it dies. Its
// first defeat breaks the cage it guards and wins that rocket part.
#include <memory>
#include <utility>
#include <vector>

#include "core/BossData.h"
#include "core/GameEnums.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"
#include "platform/tween/Tween.h"
#include "survivor/EnemyBase.h"
#include "survivor/IDamageable.h"

namespace engine {
class Animator;
class BoxCollider;
class HighlightEffect;
class Image;
class Material;
class MeshRenderer;
class NavAgent;
class ParticleSystem;
class Transform;
}  // namespace engine

class CageController;
class PlayerStateMachine;

class BossStateMachine : public EnemyBase, public IDamageable {
public:
    // A compile-time value shared by every instance, so on its own it cannot tell two bosses
    // apart.
    static constexpr int kDamageTweenId = 7;

    // These three are plain pointers that start null; unlike the Ref members, they cannot tell
    // when their object is gone.
    BossData* bossData = nullptr;
    engine::NavAgent* Agent = nullptr;
    engine::Animator* Anim = nullptr;
    engine::Ref<engine::Transform> ModelTransform;
    engine::Ref<engine::HighlightEffect> HLEffect;
    std::vector<engine::Ref<engine::Transform>> firstProjectilePoses;
    std::vector<engine::Ref<engine::Transform>> secondProjectilePoses;
    engine::Ref<CageController> cageController;
    RocketPartType rocketPartType = RocketPartType::UnderPart;
    engine::Ref<PlayerStateMachine> Player;
    engine::Ref<engine::ParticleSystem> hitParticle;
    float SmoothLookAtSpeed = 3.f;
    int PlayerLayer = 0;
    float shakeDuration = 1.f;
    float shakeStrength = 90.f;
    int shakeVibratio = 10;
    float shakeRandomness = 90.f;
    std::shared_ptr<engine::Material> deadMaterial;
    engine::Ref<engine::GameObject> healthBar;
    engine::Ref<engine::Image> fullImageBar;
    engine::Ref<engine::Image> whiteImageBar;
    float MinDistanceBetweenPoints = 3.f;
    bool IsStartGame = false;
    bool IsAttacking = false;
    // Kept as an int, hence the cast. It is a separate field from bossType, so a boss of another
    // kind needs both set.
    int projectileType = static_cast<int>(BossProjectileType::Boss_Projectile_Fire);
    BossType bossType = BossType::Boss_Fire;
    float _maxHealth = 0.f;
    float _currentHealth = 0.f;
    float _damage = 0.f;
    float AttackRange = 0.f;
    float MovementSpeed = 0.f;
    float gainAmount = 0.f;
    float _attackRate = 1.f;
    engine::Vec3 _transformScaleHolder{1.f};
    std::shared_ptr<engine::Material> _currentMaterial;
    engine::Ref<engine::MeshRenderer> _modelRenderer;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Vec3 currentDestination{0.f};
    engine::Tween damageEffectTween;
    // Each bar has its own fill value and its own tween, so the two can move at different rates.
    float redBarFillValue = 1.f;
    float whiteBarFillValue = 1.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void GetDamage(float damage) override;
    void Attack(bool isDelay);
    engine::Task AttackSequence(bool isDelay);
    void FirstProjectiles();
    void SecondProjectiles();
    void SetRandomDestination();
    void DamageEffect();
    void SetHealthBar();
    void Die();
    engine::Task DieSequence();
    // Subscribed to startGame; the fight starts from the boss area instead.
    void StartGame() {}

    // How many attack loops have started (one per volley pair).
    int attackCount() const { return attackCount_; }

private:
    // The pose list is a parameter, so the same code can serve firstProjectilePoses and
    // secondProjectilePoses.
    void Volley(const std::vector<engine::Ref<engine::Transform>>& poses);
    void SetModelMaterial(const std::shared_ptr<engine::Material>& material);

    // Private with a read-only accessor: other classes can watch the count but not change it.
    int attackCount_ = 0;
    bool attackLoopRunning_ = false;
    engine::Tween redFillTween_, whiteFillTween_;
    // The Ref does not own its renderer, but the shared_ptr does share ownership of the material,
    // which keeps the original alive while the renderer shows another one.
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, std::shared_ptr<engine::Material>>>
        originalMaterials_;
};
