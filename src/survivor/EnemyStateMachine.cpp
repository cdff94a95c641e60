/*
 * Runs one alien from spawn to death. Awake copies the tuning, Start finds the player and builds
 * the four states, and Update ticks the current state and then refreshes the range flag the states
 * read. Attacks, the warning and the death are timed routines that end by setting the next state.
 * IsDied makes the alien inert, while dying_ marks a death still to be handed back. Since aliens
 * are pooled and can be switched off in the middle of a routine, Spawn resets them and OnEnable
 * picks up what was cut short.
 */
#include "survivor/EnemyStateMachine.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/ParticleManager.h"
#include "core/TAGS.h"
#include "platform/anim/Animator.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "survivor/CollectibleController.h"
#include "survivor/EnemyAttackState.h"
#include "survivor/EnemyChasingState.h"
#include "survivor/EnemyFleeState.h"
#include "survivor/EnemyPatrolState.h"
#include "survivor/EnemyProjectileController.h"
#include "survivor/EnemySpawner.h"
#include "survivor/HitTextController.h"
#include "ui/GameSounds.h"

using engine::Tweens;
using engine::Vec2;
using engine::Vec3;

// The states hold a reference to their alien, so they live inside it and are built together once
// the player has been looked up.
struct EnemyStateMachine::States {
    States(EnemyStateMachine& e, engine::Transform* player)
        : patrol(e), chasing(e, player), attack(e), flee(e) {}
    ::EnemyPatrolState patrol;
    ::EnemyChasingState chasing;
    ::EnemyAttackState attack;
    ::EnemyFleeState flee;
};

EnemyStateMachine::EnemyStateMachine() = default;
EnemyStateMachine::~EnemyStateMachine() = default;

// ---- lifecycle

void EnemyStateMachine::Awake() {
    if (enemyScriptableData) {
        enemyData = enemyScriptableData->EnemyDatas;
    } else {
        engine::Log::Error("EnemyStateMachine: {} has no EnemyData; it uses empty tuning",
                           gameObject()->name());
    }
    float health = enemyData.Health;
    float damage = enemyData.Damage;
    const GameData* record = vantro::GlobalData::GameData();
    // Later planets scale the base values: with a rate of 0.5, a health of 100 becomes 150.
    // Without a game record the base values stand.
    if (record && record->ActivePlanet == PlanetType::PLANET_2) {
        health *= 1.f + enemyData.IncreasedHealthRate;
        damage *= 1.f + enemyData.IncreasedDamageRate;
    }
    // The scaled health is kept as the maximum too, which Spawn restores for every new life.
    _maxHealth = _currentHealth = health;
    _damage = damage;
    AttackRange = enemyData.AttackRange;
    DetectRadius = enemyData.DetectRadius;
    MovementSpeed = enemyData.MovementSpeed;
    FleeSpeed = enemyData.FleeSpeed;
    ChasingSpeed = enemyData.ChasingSpeed;
    EnemyBehaviourType = enemyData.EnemyBehaviourType;
    EnemyAttackType = enemyData.EnemyAttackType;
    enemyProjectile = static_cast<int>(enemyData.EnemyProjectileType);
    AttackTriggerTime = enemyData.AttackTriggerTime;
    gainAmount = enemyData.GainAmount;

    // The rest scale, which the melee lunge and the hit shake multiply or return to; reading the
    // live scale later could catch it in the middle of a tween.
    _transformScaleHolder = transform()->localScale();
    if (HLEffect) {
        std::vector<engine::MeshRenderer*> found;
        HLEffect->gameObject()->GetComponentsInChildren(found, true);
        renderers_.reserve(found.size());
        materials_.reserve(found.size());
        for (engine::MeshRenderer* r : found) {
            renderers_.push_back(r);
            // Stored at the same index as its renderer; SetModelMaterial relies on the two lists
            // running in step.
            materials_.push_back(r->sharedMaterial());
        }
    }
    _collider = gameObject()->GetComponent<engine::BoxCollider>();
}

void EnemyStateMachine::Start() {
    // The agent moves the root only; LookAt turns the model separately.
    if (Agent) Agent->updateRotation = false;
    if (engine::Runtime* rt = engine::Runtime::Current()) {
        if (engine::GameObject* p = rt->Scenes().FindWithTag(TAGS::PLAYER)) {
            Player.Reset(p->transform());
            PlayerDamageable = p->GetComponent<IDamageable>();
            std::vector<engine::Collider*> bodies;
            p->GetComponentsInChildren(bodies, true);
            // Keeps the first kPlayerBodies colliders on the player's layers, so the range test
            // has a short fixed list to go through each frame.
            int kept = 0;
            for (engine::Collider* c : bodies)
                if (kept < kPlayerBodies &&
                    engine::LayerMask::Contains(PlayerLayer, c->gameObject()->layer()))
                    playerBodies_[kept++].Reset(c);
        }
    }
    if (!Player)
        engine::Log::Warn("EnemyStateMachine: {} found no player; it only patrols", gameObject()->name());
    IsDied = false;
    // Built here and not in Awake because the chasing state takes the player at construction.
    // GetDamage and FinishDeath test states_, as they can be called before this.
    states_ = std::make_unique<States>(*this, Player.Get());
    EnemyPatrolState = &states_->patrol;
    EnemyChasingState = &states_->chasing;
    EnemyAttackState = &states_->attack;
    EnemyFleeState = &states_->flee;
    StateManager.SetState(EnemyPatrolState);
    // Lets OnEnable tell a later switch-on from the first one, when there are no states to compare
    // yet.
    firstStartDone_ = true;
}

void EnemyStateMachine::OnEnable() {
    EventManager::startGame.Add(this, &EnemyStateMachine::StartGame);
    EventManager::onBossSequence.Add(this, &EnemyStateMachine::PlayerFightingBossSequence);
    // Switched back on after its spawner was off: routines cut short by that
    // must not leave the alien stuck (a death never handed back, an attack
    // that never ends).
    if (dying_) {
        // Spawn may reuse the alien before the next frame comes, so the routine tests dying_ again
        // before it finishes the death.
        StartRoutine(FinishDeathNextFrame());
    } else if (firstStartDone_ && !IsDied && StateManager.currentState == EnemyAttackState) {
        // Leaving the attack state also lowers IsAttacking through its Exit, and the chase then
        // decides afresh whether to attack.
        StateManager.SetState(EnemyChasingState);
    }
}

void EnemyStateMachine::OnDisable() {
    EventManager::startGame.Remove(this, &EnemyStateMachine::StartGame);
    EventManager::onBossSequence.Remove(this, &EnemyStateMachine::PlayerFightingBossSequence);
    // If it stayed raised, AttackTrigger would refuse to start another warning.
    warning_ = false;  // its routine ended with the object
}

void EnemyStateMachine::Update() {
    const bool seen = ModelSeen();
    // Done ahead of the early return below, so the dead and those waiting for the game to start
    // are culled too.
    UpdateAnimationCulling(seen);
    // A patrol away from the player and out of view steers the cheap way.
    if (Agent) {
        const bool idle = StateManager.currentState == EnemyPatrolState && !IsPlayerInRange && !seen;
        Agent->priority = idle ? engine::NavPriority::Low : engine::NavPriority::Full;
    }
    if (!IsStartGame || IsDied || fightingBoss_) return;
    // The state runs before the range test and therefore acts on the previous frame's
    // IsPlayerInRange.
    StateManager.Tick();
    CheckPlayerInZone();
}

bool EnemyStateMachine::ModelSeen() const {
    // The model's group is asked every frame: held here, the answer costs one
    // read instead of a walk through the renderer list to it.
    if (!group_ && !renderers_.empty() && renderers_[0]) group_ = renderers_[0]->group();
    // Once a group is known it answers for the whole model; the loop below serves models without
    // one.
    if (group_) return group_->drawn();
    for (const engine::MeshRenderer* r : renderers_)
        if (r && r->isVisible()) return true;
    return false;
}

void EnemyStateMachine::UpdateAnimationCulling(bool seen) {
    if (!Anim) return;
    // Off screen the pose is skipped; near the player or mid-attack the bones
    // carry the weapon volume and the swing must play whether seen or not.
    const bool attacking = IsAttacking || StateManager.currentState == EnemyAttackState;
    const bool keep = IsPlayerInRange || attacking;
    Anim->SetCullingMode(keep ? engine::AnimatorCullingMode::AlwaysAnimate
                              : engine::AnimatorCullingMode::CullUpdateTransforms);
    // Uses plain visibility, apart from the culling mode: an attack out of view still animates its
    // bones.
    Anim->SetRenderersVisible(seen);
    // The swing and the aliens at the player's side move every frame; the
    // crowd further out at a lower rate, where the eye does not follow limbs.
    bool close = attacking;
    // An attacker already counts as close, and an interval of 1 or less leaves nothing to save, so
    // both skip the distance.
    if (!close && DistantPoseInterval > 1)
        if (const engine::Transform* p = Player.Get()) {
            const Vec3 d = p->position() - transform()->position();
            // Squares are compared to spare the root: with a FullPoseRange of 8, an offset of (5,
            // 6, 0) gives 61 against 64 and counts as close.
            close = glm::dot(d, d) <= FullPoseRange * FullPoseRange;
        }
    Anim->SetPoseInterval(close ? 1 : DistantPoseInterval);
}

void EnemyStateMachine::StartGame() {
    // Until this is raised, Update handles only culling and agent priority and the states do not
    // tick.
    IsStartGame = true;
}

void EnemyStateMachine::PlayerFightingBossSequence() {
    fightingBoss_ = true;
    // Inert but not dying: damage, contact and state changes are refused from here on, yet no
    // death sequence runs and no reward is paid.
    IsDied = true;
    if (Agent) Agent->SetEnabled(false);
}

// ---- spawning

void EnemyStateMachine::Spawn(EnemySpawner* spawner, Vec2 xCoordinates, Vec2 yCoordinates, Vec3 randomPoint,
                              bool isStartGame) {
    Spawner = spawner;
    XCoordinates = xCoordinates;
    YCoordinates = yCoordinates;
    // Both flags are cleared together: IsDied lets the alien act again, and dying_ stops a pending
    // FinishDeathNextFrame from ending the new life.
    IsDied = false;
    dying_ = false;
    _currentHealth = _maxHealth;
    if (Agent) {
        Agent->Stop();
        // A failed warp still places the alien, by moving the transform directly.
        if (!Agent->Warp(randomPoint)) transform()->SetPosition(randomPoint);
        Agent->Resume();
    } else {
        transform()->SetPosition(randomPoint);
    }
    if (ModelTransform) {
        // The model grows from nothing in half a second, which also undoes the shrink to zero at
        // the end of a death.
        ModelTransform->SetLocalScale(Vec3(0.f));
        Tweens::Scale(ModelTransform, 1.f, 0.5f);
    }
    if (redDangerIcon) redDangerIcon->fillAmount = 0.f;
    // Collider, canvas and animator are switched back on here because Die and DieSequence switched
    // them off.
    if (_collider) _collider->SetEnabled(true);
    if (canvas) canvas->SetActive(true);
    if (Anim) Anim->SetEnabled(true);
    // A pooled alien that was inactive when startGame was raised had no handler registered, so a
    // refill sets the flag itself. A first fill leaves it as it is.
    if (isStartGame) IsStartGame = true;
}

// ---- destinations

bool EnemyStateMachine::DrawDestination(const Vec3& awayFrom, Vec3& out) {
    // The level lies in x and y; the draw keeps the alien's own depth.
    const float z = transform()->position().z;
    const float range = XCoordinates.y - XCoordinates.x;
    const float minDistanceSq = MinDistanceBetweenPoints * MinDistanceBetweenPoints;
    // The number of tries is bounded, so an area with no valid point costs a fixed amount of work
    // and returns false with out untouched.
    for (int i = 0; i < kMaxDestinationDraws; ++i) {
        const Vec3 point(engine::Random::Range(XCoordinates.x, XCoordinates.y),
                         engine::Random::Range(YCoordinates.x, YCoordinates.y), z);
        const Vec3 d = point - awayFrom;
        // With a minimum distance of 3 the limit is 9: an offset of (2, 2) gives 8 and is drawn
        // again, (3, 1) gives 10 and passes. The raw point is tested, before it is moved onto the
        // mesh.
        if (d.x * d.x + d.y * d.y < minDistanceSq) continue;
        engine::NavMeshHit hit;
        // The search radius is the area's width in x, so a point off the mesh can still snap to
        // walkable ground some way off.
        if (!engine::NavMesh::SamplePosition(point, range, engine::NavMesh::kWalkableMask, hit)) continue;
        out = hit.position;
        return true;
    }
    if (Spawner) {
        Spawner->ReportNoDestination(gameObject()->name().c_str());
    } else if (!loggedNoDestination_) {
        loggedNoDestination_ = true;
        engine::Log::Warn("EnemyStateMachine: {} found no destination in its area; it stays where it is",
                          gameObject()->name());
    }
    return false;
}

bool EnemyStateMachine::ChasePlayer() {
    const engine::Transform* p = Player.Get();
    // False when there is no player, no agent or no accepted destination; the chasing state then
    // goes back to patrol.
    return p && Agent && Agent->SetDestination(p->position());
}

Vec3 EnemyStateMachine::KeepOnMesh(const Vec3& point) const {
    // A lunge ends at the edge of the walkable band rather than beyond it,
    // where the agent would be left off its mesh for good.
    engine::NavMeshHit hit;
    // The radius exceeds the lunge by 1: with an AttackRange of 2 the lunge is 6 and the search
    // reaches 7, so the starting spot itself is within reach. Depth is kept, and a miss returns
    // the point unchanged.
    if (engine::NavMesh::SamplePosition(point, AttackRange * 3.f + 1.f, engine::NavMesh::kWalkableMask, hit))
        return Vec3(hit.position.x, hit.position.y, point.z);
    return point;
}

void EnemyStateMachine::LookAt(const Vec3& point, float speed) {
    if (ModelTransform) Extentions::SmoothLookAt(point, ModelTransform, speed);
}

void EnemyStateMachine::CheckPlayerInZone() {
    // Lowered first, so the flag holds just this frame's answer; one overlapping body is enough to
    // raise it, and empty slots are skipped.
    IsPlayerInRange = false;
    if (!Player) return;
    const Vec3 at = transform()->position();
    for (const engine::Ref<engine::Collider>& body : playerBodies_)
        if (const engine::Collider* c = body.Get(); c && c->OverlapsSphere(at, DetectRadius, PlayerLayer)) {
            IsPlayerInRange = true;
            return;
        }
}

// ---- warning

void EnemyStateMachine::AttackTrigger() {
    // One warning at a time: the patrol state sees the player on many frames in a row, and each
    // would otherwise start a routine.
    if (warning_) return;
    warning_ = true;
    StartRoutine(TriggerDelay());
}

engine::Task EnemyStateMachine::TriggerDelay() {
    SetDangerIconFillAmount(AttackTriggerTime);
    const bool waited = co_await engine::Seconds(AttackTriggerTime);
    // Lowered whatever the wait returned, so the next sighting can warn again.
    warning_ = false;
    // The alien may have been killed during the wait, and a dead one must not begin a chase.
    if (waited && !IsDied) StateManager.SetState(EnemyChasingState);
}

void EnemyStateMachine::SetDangerIconFillAmount(float time) {
    if (redDangerIcon) {
        engine::Image* icon = redDangerIcon;
        Tweens::To(
            icon, [icon] { return icon->fillAmount; }, [icon](float v) { icon->fillAmount = v; }, 1.f, time)
            .SetId(kDangerFillTweenId);
    }
    if (dangerBar) {
        engine::Transform* bar = dangerBar->transform();
        // The bar starts from its rest size, swells to 1.2 in 0.2 s and settles back in 0.15 s;
        // the delay on the second tween keeps the two from overlapping.
        bar->SetLocalScale(Vec3(1.f));
        Tweens::Scale(bar, 1.2f, 0.2f);
        Tweens::Scale(bar, 1.f, 0.15f).SetDelay(0.2f);
    }
}

// ---- attacks

void EnemyStateMachine::MeleeAttack() {
    StartRoutine(MeleeAttackSequence());
}

void EnemyStateMachine::MeleeWeaponAttack() {
    StartRoutine(MeleeWeaponAttackSequence());
}

void EnemyStateMachine::RangedAttack() {
    StartRoutine(RangedAttackSequence());
}

// Three timed steps, 1.6 s in all: 0.25 s to face the player, 0.75 s to draw back and swell, 0.6 s
// to lunge. The aim is fixed in the first step, so a player who moves afterwards can dodge.
engine::Task EnemyStateMachine::MeleeAttackSequence() {
    [[maybe_unused]] int step = 0;
    IsAttacking = true;
    engine::Transform* model = ModelTransform ? ModelTransform : transform();
    if (const engine::Transform* p = Player.Get()) Tweens::LookAt(model, p->position(), 0.25f);
    bool ok = co_await engine::Seconds(0.25f);
    if (!ok) co_return;
    engine::HighlightEffect* hl = HLEffect;
    if (hl)
        Tweens::To(
            hl, [hl] { return hl->innerGlow; }, [hl](float v) { hl->innerGlow = v; }, 3.f, 0.75f);
    // Ends tweens left on the root, such as a hit shake, which would fight over the same scale.
    Tweens::Kill(transform());
    Tweens::Scale(transform(), _transformScaleHolder * 1.5f, 0.75f);
    // A wind-up one unit backwards along the model's facing, held to the walkable area.
    Tweens::Move(transform(), KeepOnMesh(transform()->position() - model->forward()), 0.75f);
    ok = co_await engine::Seconds(0.75f);
    if (!ok) co_return;
    Tweens::Scale(transform(), _transformScaleHolder, 0.25f);
    if (hl)
        Tweens::To(
            hl, [hl] { return hl->innerGlow; }, [hl](float v) { hl->innerGlow = v; }, 0.f, 0.6f);
    // Three times the attack range at constant speed: a range of 2 gives 6 units in 0.6 s. Contact
    // on the way hurts through OnTriggerEnter.
    Tweens::Move(transform(), KeepOnMesh(transform()->position() + model->forward() * (AttackRange * 3.f)),
                 0.6f)
        .SetEase(engine::Ease::Linear);
    ok = co_await engine::Seconds(0.6f);
    if (!ok) co_return;
    IsAttacking = false;
    // Back to chasing rather than straight into another attack; the chase checks the distance and
    // attacks again if the player is still close.
    if (!IsDied) StateManager.SetState(EnemyChasingState);
}

engine::Task EnemyStateMachine::MeleeWeaponAttackSequence() {
    // The swing animation carries the weapon's damaging volume through the player.
    const bool ok = co_await engine::Seconds(2.f);
    if (ok && !IsDied) StateManager.SetState(EnemyChasingState);
}

// Shoots 0.1 s after the animation's call, then holds the attack state for 2 s before the chase
// resumes.
engine::Task EnemyStateMachine::RangedAttackSequence() {
    [[maybe_unused]] int step = 0;
    bool ok = co_await engine::Seconds(0.1f);
    if (!ok) co_return;
    engine::Transform* p = Player.Get();
    // The shot is taken before the player is checked, so the branches below have to return it when
    // it cannot be fired. An empty pool just skips the shot, and the alien still leaves the
    // attack.
    if (engine::GameObject* shot = EventManager::onTakePool.Raise(enemyProjectile); shot && p) {
        const engine::Transform* from = projectilePos ? projectilePos : transform();
        // Placed before Initialize, which fires at once and takes its direction from this
        // position.
        shot->transform()->SetPositionAndRotation(from->position(), from->rotation());
        if (auto* projectile = shot->GetComponent<EnemyProjectileController>())
            projectile->Initialize(p, _damage, 3.f, enemyProjectile);
        else
            EventManager::onGivePool.Raise(enemyProjectile, shot);
    } else if (shot) {
        EventManager::onGivePool.Raise(enemyProjectile, shot);
    }
    // Waited for whether or not a shot left, so a failed one does not shorten the pause between
    // attacks.
    ok = co_await engine::Seconds(2.f);
    if (ok && !IsDied) StateManager.SetState(EnemyChasingState);
}

void EnemyStateMachine::OnTriggerEnter(engine::Collider& other) {
    // Body contact: aggressive aliens hurt, passive ones never do.
    if (IsDied || EnemyBehaviourType != EnemyBehaviourType::Agressive) return;
    if (!other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    // Looked up on the root, since the collider that was touched may belong to a child of the
    // player.
    if (auto* target = other.transform()->root()->gameObject()->GetComponent<IDamageable>())
        target->GetDamage(_damage);
}

// ---- damage

void EnemyStateMachine::GetDamage(float damage) {
    // Keeps further hits in the same frame from starting a second death and paying twice.
    if (IsDied) return;
    _currentHealth -= damage;
    DamageEffect();
    SetHealthBar();
    if (states_) {
        IState* current = StateManager.currentState;
        if (EnemyBehaviourType == EnemyBehaviourType::Agressive) {
            // Being shot on patrol skips the warning and starts the chase at once; an attack in
            // progress is not interrupted.
            if (!IsAttacking && current == EnemyPatrolState) StateManager.SetState(EnemyChasingState);
        } else if (current != EnemyFleeState) {
            // A passive alien already fleeing keeps its destination instead of drawing a new one
            // with every hit.
            StateManager.SetState(EnemyFleeState);
        }
    }
    if (!isDamaged) {
        Tweens::Kill(kDangerFillTweenId);
        if (redDangerIcon) {
            engine::Image* icon = redDangerIcon;
            Tweens::To(
                icon, [icon] { return icon->fillAmount; }, [icon](float v) { icon->fillAmount = v; }, 1.f,
                0.05f);
        }
        isDamaged = true;
    }
    if (HitTextController* hits = HitTextController::Instance()) hits->SetHitText(damage, transform());
    // Tested last, so the killing blow also shows its effect, health bar change and hit text.
    if (_currentHealth <= 0.f) Die();
}

void EnemyStateMachine::DamageEffect() {
    // During an attack the melee sequence drives the same scale and glow, so the shake and the
    // flash are left out; haptic, sound and particles still play.
    if (!IsAttacking) {
        // The previous shake is stopped first, so rapid hits do not pile up.
        damageEffectTween.Kill();
        // Taken from the saved rest scale, so a shake that replaces an unfinished one still ends
        // at the right size.
        const Vec3 scale = _transformScaleHolder;
        engine::Transform* t = transform();
        damageEffectTween =
            Tweens::ShakeScale(t, shakeDuration, shakeStrength, shakeVibratio, shakeRandomness, true)
                .OnComplete([t, scale] { t->SetLocalScale(scale); });
        if (engine::HighlightEffect* hl = HLEffect) {
            auto get = [hl] { return hl->innerGlow; };
            auto set = [hl](float v) { hl->innerGlow = v; };
            Tweens::NewSequence(hl)
                .Append(Tweens::To(hl, get, set, 3.f, 0.25f))
                .Append(Tweens::To(hl, get, set, 0.f, 0.1f));
        }
    }
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    GameSounds::Play(Sfx::Hit, 0.7f);
    if (hitParticle) hitParticle->Play();
}

void EnemyStateMachine::SetHealthBar() {
    if (healthBar) healthBar->SetActive(true);
    // 30 left of 120 fills a quarter; a maximum of zero gives an empty bar instead of a division
    // by zero.
    const float fill = _maxHealth > 0.f ? _currentHealth / _maxHealth : 0.f;
    engine::Image* red = fullImageBar;
    engine::Image* white = whiteImageBar;
    // The red bar drops in the first 0.25 s and the white one follows, done after 0.4 s. Both
    // start from their stored fill, so a new hit carries on from where the bars stand.
    Tweens::Float(this, redBarFillValue, fill, 0.25f, [this, red](float v) {
        redBarFillValue = v;
        if (red) red->fillAmount = v;
    });
    Tweens::Float(this, whiteBarFillValue, fill, 0.15f, [this, white](float v) {
        whiteBarFillValue = v;
        if (white) white->fillAmount = v;
    }).SetDelay(0.25f);
    // The pending close is cancelled and set again, so the bar hides 3 s after the latest hit, not
    // the first.
    CancelInvoke(&EnemyStateMachine::CloseCanvas);
    Invoke(&EnemyStateMachine::CloseCanvas, 3.f);
}

void EnemyStateMachine::CloseCanvas() {
    if (healthBar) healthBar->SetActive(false);
}

// ---- death

void EnemyStateMachine::Die() {
    IsDied = true;
    // Remembers that the body has still to be handed back, in case the object is switched off
    // before DieSequence ends.
    dying_ = true;
    GameSounds::Play(Sfx::AlienDeath);
    // The body stops touching things at once, though it stays visible for over a second.
    if (_collider) _collider->SetEnabled(false);
    if (canvas) canvas->SetActive(false);
    if (Agent) {
        Agent->Stop();
        Agent->ResetPath();
    }
    StartRoutine(DieSequence());
}

int EnemyStateMachine::GetRandomParticle() {
    return static_cast<int>(ParticleTypes::ShadowDie_1) + engine::Random::Range(0, 3);
}

engine::Task EnemyStateMachine::DieSequence() {
    [[maybe_unused]] int step = 0;
    // Freezes the pose the alien died in; Spawn starts the animator again.
    if (Anim) Anim->SetEnabled(false);
    if (engine::HighlightEffect* hl = HLEffect)
        Tweens::To(
            hl, [hl] { return hl->innerGlow; }, [hl](float v) { hl->innerGlow = v; }, 0.f, 0.1f);
    // Paid at the start of the death, so a sequence cut short later does not lose or repeat it.
    // Fractions are dropped: a gain of 2.7 pays 2.
    if (CollectibleController* loot = CollectibleController::Instance())
        loot->GetStarCollectible(static_cast<int>(std::floor(gainAmount)), transform());
    if (ParticleManager* fx = ParticleManager::Instance())
        fx->UseParticle(static_cast<ParticleTypes>(GetRandomParticle()), transform()->position());
    SetModelMaterial(true);
    // The dead look holds for 1 s and the shrink takes 0.25 s, so the hand-back comes 1.25 s after
    // the kill.
    bool ok = co_await engine::Seconds(1.f);
    if (!ok) co_return;
    if (ModelTransform) Tweens::Scale(ModelTransform, 0.f, 0.25f);
    ok = co_await engine::Seconds(0.25f);
    if (!ok) co_return;
    FinishDeath();
}

engine::Task EnemyStateMachine::FinishDeathNextFrame() {
    const bool ok = co_await engine::NextFrame();
    // Finishes without replaying the sequence: no second reward, particle or shrink.
    if (ok && dying_) FinishDeath();
}

void EnemyStateMachine::FinishDeath() {
    // Cleared before the hand-back, so that switching the alien on again does not finish the same
    // death twice.
    dying_ = false;
    SetModelMaterial(false);
    // Leaves the chase, attack or flee it died in, so the next life starts on patrol. IsDied stays
    // raised until Spawn clears it.
    if (states_) StateManager.SetState(EnemyPatrolState);
    // The spawner takes the alien back last, once its materials and state are restored; one placed
    // by the scene has no pool and is just switched off.
    if (Spawner)
        Spawner->EnemyDied(gameObject());
    else
        gameObject()->SetActive(false);
}

void EnemyStateMachine::SetModelMaterial(bool dead) {
    // Without a dead material the renderers keep their own, and a renderer that is gone is skipped
    // while the index stays in step.
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (engine::MeshRenderer* r = renderers_[i])
            r->SetSharedMaterial(dead && deadMaterial ? deadMaterial : materials_[i]);
}
