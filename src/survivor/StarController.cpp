/*
 * Turns bullet hits on a star into collectibles until its health runs out. Each hit costs one
 * health, pays out, then plays the shrink, glow, haptic and particle feedback; the last one also
 * starts the death steps. IsDied closes GetDamage from then on.
 */
#include "survivor/StarController.h"

#include "core/Haptic.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/Tweens.h"
#include "survivor/CollectibleController.h"

using engine::Vec3;

void StarController::Start() {
    _currentHealth = _maxHealth;
    _transformScaleHolder = transform()->localScale();
    if (!_collider.Get()) _collider.Reset(gameObject()->GetComponent<engine::BoxCollider>());
    // Gives each star its own look: up to 20 degrees of tilt on x and y, and a whole-degree roll
    // on z.
    if (engine::Transform* model = modelTransform.Get())
        model->SetLocalEulerAngles(Vec3(engine::Random::Range(-20.f, 20.f),
                                        engine::Random::Range(-20.f, 20.f),
                                        static_cast<float>(engine::Random::Range(0, 360))));
}

void StarController::GetDamage(float) {
    if (IsDied) return;
    _currentHealth -= 1.f;  // every bullet is one hit, whatever its damage
    // Paid before the death check, so the final hit also yields a collectible.
    CollectibleController::Instance()->GetStarCollectible(_gainAmountEachOneHit, transform());
    DamageEffect();
    if (_currentHealth <= 0.f) Die();
}

void StarController::DamageEffect() {
    // It shrinks with every hit.
    _transformScaleHolder *= 0.8f;
    if (engine::Transform* model = modelTransform.Get()) {
        // Stops the tweens of an earlier hit, which would otherwise compete for the same scale.
        engine::Tweens::Kill(model);
        // Copied by value because the callback runs after the shake. From a scale of 1, successive
        // hits settle at 0.8, then 0.64.
        const Vec3 rest = _transformScaleHolder;
        engine::Tweens::ShakeScale(model, shakeDuration, shakeStrength, shakeVibratio, shakeRandomness, true)
            .OnComplete([model, rest] { engine::Tweens::Scale(model, rest, 0.2f); });
    }
    if (engine::HighlightEffect* hl = _hlEffect.Get()) {
        engine::Tweens::Kill(hl);
        engine::Tweens::To(
            hl, [hl] { return hl->innerGlow; }, [hl](float v) { hl->innerGlow = v; }, 5.f, 0.25f);
        engine::Tweens::To(
            hl, [hl] { return hl->innerGlow; }, [hl](float v) { hl->innerGlow = v; }, 0.f, 0.1f)
            .SetDelay(0.25f);
    }
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    if (engine::ParticleSystem* p = hitParticle.Get()) p->Play();
}

void StarController::Die() {
    IsDied = true;
    if (engine::Transform* model = modelTransform.Get()) model->gameObject()->SetActive(false);
    if (engine::ParticleSystem* p = dieParticle.Get()) p->Play();
    // Model and collider go at once, but the object stays active for one more second, leaving
    // dieParticle time to play.
    if (engine::BoxCollider* c = _collider.Get()) c->SetEnabled(false);
    DieSequence();
}

void StarController::DieSequence() {
    engine::Tweens::DelayedCall(this, 1.f, [this] { gameObject()->SetActive(false); });
}
