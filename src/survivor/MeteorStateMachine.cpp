/*
 * Runs a meteor's life from spawn to hand-back. Spawn or Explode resets a pooled object and
 * StartGame sets it moving; MovementLoop then repeats drift legs that begin at _transformPos.
 * Damage arrives through GetDamage, also from the player's touch by way of the destroy state, and
 * at zero health Die starts a routine that pays the loot, bursts the rock and ends in FinishDeath.
 * IsDied blocks damage and drift for a dead rock, while dying_ marks a hand-back still owed, which
 * OnEnable can complete.
 */
#include "survivor/MeteorStateMachine.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/Haptic.h"
#include "core/ParticleManager.h"
#include "core/TAGS.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/log/Log.h"
#include "platform/scene/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "survivor/CollectibleController.h"
#include "survivor/EnemySpawner.h"
#include "survivor/MeteorDestroyState.h"
#include "survivor/MeteorMovementState.h"
#include "ui/GameSounds.h"

using engine::Tweens;
using engine::Vec3;

struct MeteorStateMachine::States {
    explicit States(MeteorStateMachine& m) : movement(m), destroy(m) {}
    ::MeteorMovementState movement;
    ::MeteorDestroyState destroy;
};

MeteorStateMachine::MeteorStateMachine() = default;
// Deleting States needs its full definition, which exists only in this source file. The pointer is
// still null if Awake never ran, and deleting null does nothing.
MeteorStateMachine::~MeteorStateMachine() {
    delete states_;
}

void MeteorStateMachine::Awake() {
    _currentHealth = MaxHealth;
    _transformScaleHolder = transform()->localScale();
    if (IsMainMeteor) StartRandomPointMarkerPosition = transform()->position();
    states_ = new States(*this);
    MeteorMovementState = &states_->movement;
    MeteorDestroyState = &states_->destroy;
    MeteorStateManager.SetState(MeteorMovementState);
}

void MeteorStateMachine::Start() {
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        if (engine::GameObject* p = rt->Scenes().FindWithTag(TAGS::PLAYER)) {
            player.Reset(p->transform());
            playerDamageable = p->GetComponent<IDamageable>();
        }
    }
    // Spawn may already have set the leg start before Start runs; that point must not be
    // overwritten.
    if (!legStartSet_) _transformPos = transform()->position();
    IsDied = false;
}

void MeteorStateMachine::OnEnable() {
    EventManager::startGame.Add(this, &MeteorStateMachine::StartGame);
    // Back on after its spawner was switched off far from the player: what
    // that cut short goes on (a death is handed back, the drift resumes).
    if (dying_)
        StartRoutine(FinishDeathNextFrame());
    else if (IsStartGame && !IsDied && legStartSet_)
        MovementLoop();
}

void MeteorStateMachine::OnDisable() {
    EventManager::startGame.Remove(this, &MeteorStateMachine::StartGame);
    StopDrift();
}

void MeteorStateMachine::Update() {
    MeteorStateManager.Tick();
}

void MeteorStateMachine::IdleRotate() {
    if (!modelTransform) return;
    const Vec3 spin(static_cast<float>(engine::Random::Range(0, 360)),
                    static_cast<float>(engine::Random::Range(0, 360)),
                    static_cast<float>(engine::Random::Range(0, 360)));
    // The angles are never negative, so the tumble varies in speed but keeps its sense. An angle
    // of 180 at a frame time of 0.02 turns that axis by 180 * 0.02 * 0.03 = 0.108.
    modelTransform->Rotate(spin * engine::Time::deltaTime() * 0.03f);
}

// ---- spawning and drift

void MeteorStateMachine::Spawn(EnemySpawner* spawner, engine::Vec2 xCoordinates, engine::Vec2 yCoordinates,
                               Vec3 randomPoint, bool isStartGame) {
    StopDrift();
    Spawner = spawner;
    XCoordinates = xCoordinates;
    YCoordinates = yCoordinates;
    IsDied = false;
    dying_ = false;
    _currentHealth = MaxHealth;
    transform()->SetPosition(randomPoint);
    // This life's legs start here, not where an earlier life of the object began.
    _transformPos = randomPoint;
    legStartSet_ = true;
    if (modelTransform) {
        // Death shrinks the model to zero, so a reused meteor has to grow it back.
        modelTransform->SetLocalScale(Vec3(0.f));
        Tweens::Scale(modelTransform, 1.f, 0.5f);
    }
    IsMainMeteor = true;
    IsSplitPiece = false;
    if (isStartGame) StartGame();
}

void MeteorStateMachine::StartGame() {
    IsStartGame = true;
    if (IsDied) return;
    // A piece first flies out for one second to its marker, and that marker becomes the start of
    // its legs. A whole meteor drifts at once.
    if (!IsSplitPiece) {
        MovementLoop();
        return;
    }
    StopDrift();
    drift_ = Tweens::Move(transform(), StartRandomPointMarkerPosition, 1.f)
                 .SetLink(gameObject())
                 .OnComplete([this] {
                     _transformPos = StartRandomPointMarkerPosition;
                     legStartSet_ = true;
                     MovementLoop();
                 });
}

// The tween is speed based, so a leg's time follows from its length: from (0, -4) to the target is
// 20 units, or 20 s at speed 1. On arrival the meteor jumps back to _transformPos and the next leg
// begins.
void MeteorStateMachine::MovementLoop() {
    if (IsDied) return;
    StopDrift();
    // Linked to the object: giving it back to its pool ends the leg.
    drift_ = Tweens::Move(transform(), kDriftTarget, kDriftSpeed)
                 .SetSpeedBased()
                 .SetEase(engine::Ease::Linear)
                 .SetLink(gameObject())
                 .OnComplete([this] {
                     transform()->SetPosition(_transformPos);
                     MovementLoop();
                 });
}

void MeteorStateMachine::StopDrift() {
    drift_.Kill();
    drift_ = engine::Tween();
}

// ---- contact and damage

void MeteorStateMachine::OnTriggerEnter(engine::Collider& other) {
    // A rock already breaking up hurts no one.
    if (IsDied || !other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    if (playerDamageable) playerDamageable->GetDamage(Damage);
    MeteorStateManager.SetState(MeteorDestroyState);
}

void MeteorStateMachine::GetDamage(float damage) {
    // The rock stays around for half a second while it shrinks; without this check another hit
    // would run Die again and pay and burst twice.
    if (IsDied) return;
    _currentHealth -= damage;
    DamageEffect();
    if (_currentHealth <= 0.f) Die();
}

void MeteorStateMachine::DamageEffect() {
    // A new hit replaces the running shake. Its completion restores the scale taken in Awake, so
    // interrupted shakes leave no lasting distortion.
    damageEffectTween.Kill();
    engine::Transform* t = transform();
    const Vec3 scale = _transformScaleHolder;
    damageEffectTween =
        Tweens::ShakeScale(t, shakeDuration, shakeStrength, shakeVibratio, shakeRandomness, true)
            .OnComplete([t, scale] { t->SetLocalScale(scale); });
    if (engine::HighlightEffect* hl = hlEffect) {
        auto get = [hl] { return hl->innerGlow; };
        auto set = [hl](float v) { hl->innerGlow = v; };
        Tweens::NewSequence(hl)
            .Append(Tweens::To(hl, get, set, 3.f, 0.25f))
            .Append(Tweens::To(hl, get, set, 0.f, 0.1f));
    }
    if (ParticleManager* fx = ParticleManager::Instance())
        fx->UseParticle(ParticleTypes::MeteorExplosion, transform()->position());
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::RigidImpact);
    GameSounds::Play(Sfx::Hit, 0.6f);
}

void MeteorStateMachine::Die() {
    IsDied = true;
    // Set before the routine starts, so a deactivation during the shrink still leaves a record
    // that the hand-back is owed.
    dying_ = true;
    GameSounds::Play(Sfx::MeteorSplit);
    StopDrift();
    StartRoutine(DieSequence());
}

engine::Task MeteorStateMachine::DieSequence() {
    if (CollectibleController* loot = CollectibleController::Instance())
        loot->GetStarCollectible(1, transform());
    if (!IsLastSplitMeteorPart) Explode();
    if (modelTransform) Tweens::Scale(modelTransform, 0.f, 0.5f);
    const bool ok = co_await engine::Seconds(0.5f);
    // A cut wait means the hand-back is left to OnEnable, which sees dying_ still set.
    if (ok) FinishDeath();
}

engine::Task MeteorStateMachine::FinishDeathNextFrame() {
    const bool ok = co_await engine::NextFrame();
    // Spawn clears dying_, so a meteor reused during the waited frame is not handed back in its
    // new life.
    if (ok && dying_) FinishDeath();
}

void MeteorStateMachine::FinishDeath() {
    // Cleared before the hand-back, so a later OnEnable does not repeat it. The movement state is
    // restored here too, so the next life tumbles again.
    dying_ = false;
    MeteorStateManager.SetState(MeteorMovementState);
    if (IsSplitPiece || !Spawner)
        GoPool();
    else
        Spawner->EnemyDied(gameObject());
}

void MeteorStateMachine::Explode() {
    // Pool ids are the integer values of EnemyType, and the next value is the next size. GoPool
    // returns a piece by its own EnemyType, so that must match the pool it was taken from.
    const int pieceType = static_cast<int>(EnemyType) + 1;
    const Vec3 at = transform()->position();
    for (int i = 0; i < NumberOfSmallMeteors; ++i) {
        engine::GameObject* go = EventManager::onTakePool.Raise(pieceType);
        if (!go) return;  // the pool logged it
        auto* piece = go->GetComponent<MeteorStateMachine>();
        if (!piece) {
            engine::Log::Error("MeteorStateMachine: pool {} holds no meteor; returned", pieceType);
            EventManager::onGivePool.Raise(pieceType, go);
            return;
        }
        piece->StopDrift();
        piece->IsDied = false;
        piece->dying_ = false;
        piece->_currentHealth = piece->MaxHealth;
        if (piece->modelTransform) piece->modelTransform->SetLocalScale(Vec3(1.f));
        // The piece grows through its root scale; its model was set to full size just above,
        // because an earlier death may have left it at zero.
        go->transform()->SetLocalScale(Vec3(0.f));
        Tweens::Scale(go->transform(), piece->_transformScaleHolder, 0.25f).SetEase(engine::Ease::Linear);
        const float a = static_cast<float>(Extentions::GetRandomAngle()) * 0.017453292519943295f;
        go->transform()->SetPosition(at);
        // The factor turns degrees into radians. An angle of 90 gives (0, 1), so that piece flies
        // one unit straight up.
        piece->StartRandomPointMarkerPosition = at + Vec3(std::cos(a), std::sin(a), 0.f);
        piece->Spawner = Spawner;
        piece->IsMainMeteor = false;
        piece->IsSplitPiece = true;
        // StartGame reads IsSplitPiece and the marker, so it must come after both are set.
        piece->StartGame();
    }
}

void MeteorStateMachine::GoPool() {
    StopDrift();
    EventManager::onGivePool.Raise(static_cast<int>(EnemyType), gameObject());
}
