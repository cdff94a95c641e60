#pragma once
// A star crystal floating at a spawn point: every bullet counts one hit and
// pays _gainAmountEachOneHit star icons; after _maxHealth hits it breaks and
// its object goes away 1 s later.
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "survivor/EnemyBase.h"
#include "survivor/IDamageable.h"

namespace engine {
class BoxCollider;
class HighlightEffect;
class ParticleSystem;
}  // namespace engine

class StarController : public EnemyBase, public IDamageable {
public:
    float _maxHealth = 3.f;
    int _gainAmountEachOneHit = 2;
    engine::Ref<engine::Transform> modelTransform;
    engine::Ref<engine::HighlightEffect> _hlEffect;
    float shakeDuration = 0.3f;
    float shakeStrength = 0.25f;
    int shakeVibratio = 12;
    float shakeRandomness = 90.f;
    engine::Ref<engine::ParticleSystem> hitParticle;
    engine::Ref<engine::ParticleSystem> dieParticle;
    float _currentHealth = 0.f;
    engine::Vec3 _transformScaleHolder{1.f};
    engine::Ref<engine::BoxCollider> _collider;

    void Start() override;
    void GetDamage(float damage) override;
    void DamageEffect();
    void Die();
    void DieSequence();
};
