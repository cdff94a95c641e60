/*
 * Runs a boss from spawn to defeat. Awake turns its data into health, damage and ranges; Attack,
 * called by the arena trigger, starts the fight and a repeating attack routine, while Update turns
 * the model to the player and picks new places to move to. The routine only sets the animation
 * flag: the clip's events call back to throw the volleys. Damage flows through GetDamage to the
 * effects and bars, then to Die, whose routine pays the rewards and ends the run. IsDied gates
 * these paths.
 */
#include "survivor/BossStateMachine.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "platform/anim/Animator.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "survivor/BossPanelController.h"
#include "survivor/BossProjectileController.h"
#include "survivor/CageController.h"
#include "survivor/CollectibleController.h"
#include "survivor/HitTextController.h"
#include "survivor/MeterPanelController.h"
#include "survivor/PlayerStateMachine.h"
#include "survivor/SurvivorLevelCameraController.h"
#include "ui/GameSounds.h"
#include "ui/GamePause.h"

using engine::Tweens;
using engine::Vec3;

namespace {
::GameData& Data() {
    return *vantro::GlobalData::GameData();
}

bool IsDefeated(BossType type) {
    ::GameData& data = Data();
    const auto i = static_cast<std::size_t>(type);
    if (i >= data.bossSaveData.size()) {
        engine::Log::Error("bossSaveData has no entry for boss {} (has {})", static_cast<int>(type),
                           data.bossSaveData.size());
        // A missing entry counts as not defeated, so the boss still yields its cage and rocket
        // part.
        return false;
    }
    return data.bossSaveData[i].isDefeated;
}

// Visits a parent before its children, so the first renderer reported is the one nearest the root
// in that order.
void ForEachRenderer(engine::Transform* root, const auto& fn) {
    if (!root) return;
    if (auto* r = root->gameObject()->GetComponent<engine::MeshRenderer>()) fn(*r);
    for (engine::Transform* c : root->children()) ForEachRenderer(c, fn);
}
}  // namespace

void BossStateMachine::Awake() {
    if (!bossData) {
        engine::Log::Error("BossStateMachine on {} has no BossData; using zeros", gameObject()->name());
        // Static, so the pointer outlives Awake. Its contents are shared by bosses without data
        // and must not be changed.
        static BossData empty;
        bossData = &empty;
    }
    const BossScriptableData& d = bossData->Boss_Data;
    float health = d.Health;
    float damage = d.Damage;
    if (Data().ActivePlanet == PlanetType::PLANET_2) {
        // The rate is a fraction added on top: 200 health with a rate of 0.5 becomes 300.
        health *= 1.f + d.IncreasedHealthRate;
        damage *= 1.f + d.IncreasedDamageRate;
    }
    // A boss that cannot be hurt would lock the run for good.
    if (!(health > 0.f)) {
        engine::Log::Error("BossData for {} gives health {}; using 1", gameObject()->name(), health);
        health = 1.f;
    }
    _maxHealth = _currentHealth = health;
    _damage = damage;
    AttackRange = d.AttackRange;
    _attackRate = std::max(0.f, d.FireRate);
    projectileType = static_cast<int>(d.ProjectileType);
    MovementSpeed = d.MovementSpeed;
    gainAmount = d.GainAmount;
    bossType = d.BossType;
    if (engine::Transform* model = ModelTransform.Get()) {
        _transformScaleHolder = model->localScale();
        ForEachRenderer(model, [this](engine::MeshRenderer& r) {
            if (!_modelRenderer) {
                _modelRenderer.Reset(&r);
                // The first renderer's material also serves as the token that tells
                // SetModelMaterial to restore the originals.
                _currentMaterial = r.sharedMaterial();
            }
        });
    }
    _collider.Reset(gameObject()->GetComponent<engine::BoxCollider>());
}

void BossStateMachine::OnEnable() {
    EventManager::startGame.Add(this, &BossStateMachine::StartGame);
}

void BossStateMachine::OnDisable() {
    EventManager::startGame.Remove(this, &BossStateMachine::StartGame);
}

void BossStateMachine::Start() {
    // Update turns the model towards the player itself, so the agent must not steer the rotation
    // too.
    if (Agent) Agent->updateRotation = false;
    Player.Reset(engine::GameObject::FindObjectOfType<PlayerStateMachine>());
    IsDied = false;
    BossPanelController* panel = BossPanelController::Instance();
    fullImageBar = panel->RedHealthBar;
    whiteImageBar = panel->WhiteHealthBar;
    if (IsDefeated(bossType))
        if (CageController* cage = cageController.Get()) cage->gameObject()->SetActive(false);
    // Starting from the boss's own position makes the first random point respect the minimum
    // distance as well.
    currentDestination = transform()->position();
}

void BossStateMachine::Update() {
    if (!IsStartGame || IsDied) return;
    if (GamePause::IsPaused()) return;
    if (engine::Input::GetKeyDown(engine::Key::Space)) {
        // Developer shortcut: win the fight at once.
        GetDamage(_currentHealth);
        return;
    }
    if (PlayerStateMachine* player = Player.Get())
        if (engine::Transform* model = ModelTransform.Get())
            Extentions::SmoothLookAt(player->transform()->position(), model, SmoothLookAtSpeed * 2.f);
    // The pending check keeps a path still being worked out from passing for an arrival.
    if (Agent && !Agent->pathPending() && Agent->remainingDistance() < 0.5f) SetRandomDestination();
}

// Draws a point in the area, rejects it if it is too near the last destination or has no walkable
// spot around it, and sends the agent to the first that passes. If all 64 draws fail, the old
// destination stands and Update can try again next frame.
void BossStateMachine::SetRandomDestination() {
    const float range = XCoordinates.y - XCoordinates.x;
    // Bounded, unlike the unbounded draw of the aliens, so a bad area cannot hang a frame.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const Vec3 point(engine::Random::Range(XCoordinates.x, XCoordinates.y),
                         engine::Random::Range(YCoordinates.x, YCoordinates.y), transform()->position().z);
        if (glm::length(point - currentDestination) < MinDistanceBetweenPoints) continue;
        engine::NavMeshHit hit;
        // The search radius is the area's width, so x from -4 to 4 gives 8; the 0.1 floor keeps it
        // above zero for an area with no width.
        if (!engine::NavMesh::SamplePosition(point, std::max(range, 0.1f), engine::NavMesh::kWalkableMask,
                                             hit))
            continue;
        currentDestination = hit.position;
        if (Agent) Agent->SetDestination(currentDestination);
        return;
    }
}

void BossStateMachine::Attack(bool isDelay) {
    if (IsDied) return;
    IsStartGame = true;
    if (attackLoopRunning_) return;  // the loop restarts itself; a second one would double the volleys
    attackLoopRunning_ = true;
    StartRoutine(AttackSequence(isDelay));
}

// Repeats wind-up and rest until death. A 1.2 s clip with an attack rate of 0.8 starts an attack
// every 2 s, so a larger rate means slower attacks. A wait that returns false leaves the loop, and
// the flags below are still cleared so that Attack can start a new one.
engine::Task BossStateMachine::AttackSequence(bool isDelay) {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    bool delay = isDelay;
    while (!IsDied) {
        if (delay && !co_await engine::Seconds(2.0)) break;
        delay = false;
        // The boss may have died during the opening wait.
        if (IsDied) break;
        ++attackCount_;
        IsAttacking = true;
        if (Anim) Anim->SetBool("isAttacking", true);
        const float clip = Extentions::GetAnimationClipLength(Anim, "Attack");
        if (!co_await engine::Seconds(clip)) break;
        IsAttacking = false;
        if (Anim) Anim->SetBool("isAttacking", false);
        if (!co_await engine::Seconds(_attackRate)) break;
    }
    IsAttacking = false;
    attackLoopRunning_ = false;
}

void BossStateMachine::FirstProjectiles() {
    Volley(firstProjectilePoses);
}

void BossStateMachine::SecondProjectiles() {
    Volley(secondProjectilePoses);
}

void BossStateMachine::Volley(const std::vector<engine::Ref<engine::Transform>>& poses) {
    if (IsDied) return;
    for (const auto& ref : poses) {
        engine::Transform* pose = ref.Get();
        if (!pose) continue;
        engine::GameObject* shot = EventManager::onTakePool.Raise(projectileType);
        if (!shot) {
            // An empty pool ends the volley here; shots from earlier poses are already flying.
            engine::Log::Warn("Boss volley: pool {} is empty", projectileType);
            return;
        }
        auto* projectile = shot->GetComponent<BossProjectileController>();
        if (!projectile) {
            engine::Log::Error("Boss volley: pool {} holds no boss projectile", projectileType);
            // Handed back before leaving, so the pool does not lose the object it gave out.
            EventManager::onGivePool.Raise(projectileType, shot);
            return;
        }
        // Placed before Fire, because the flight is relative to where the shot stands when it
        // starts.
        shot->transform()->SetPositionAndRotation(pose->position(), pose->rotation());
        projectile->_damage = _damage;
        projectile->_projectileSpeed = 3.f;
        projectile->_poolID = projectileType;
        projectile->_projectilePos.Reset(pose);
        projectile->Fire();
    }
}

// Effects come before the death check, so the fatal hit still shows its number and empties the
// bar. With 30 of 100 health left, a hit of 40 leaves -10, the bar aims at 0 and Die runs.
void BossStateMachine::GetDamage(float damage) {
    if (IsDied) return;
    _currentHealth -= damage;
    DamageEffect();
    SetHealthBar();
    HitTextController::Instance()->SetHitText(damage, transform());
    if (_currentHealth <= 0.f) Die();
}

void BossStateMachine::DamageEffect() {
    engine::Transform* model = ModelTransform.Get();
    if (model) {
        damageEffectTween.Kill();
        // A shake killed midway leaves the model distorted; starting the next from that scale
        // would let the error build up over quick hits.
        model->SetLocalScale(_transformScaleHolder);
        damageEffectTween =
            Tweens::ShakeScale(model, shakeDuration, shakeStrength, shakeVibratio, shakeRandomness)
                .SetId(kDamageTweenId)
                .OnComplete([this] {
                    if (engine::Transform* m = ModelTransform.Get()) m->SetLocalScale(_transformScaleHolder);
                });
    }
    if (engine::HighlightEffect* hl = HLEffect.Get()) {
        // Drops the last flash, so two sequences do not write the glow at once.
        Tweens::Kill(hl);
        auto seq = Tweens::NewSequence(hl);
        seq.Append(Tweens::Float(hl, hl->innerGlow, 3.f, 0.25f, [hl](float v) { hl->innerGlow = v; }));
        seq.Append(Tweens::Float(hl, 3.f, 0.f, 0.1f, [hl](float v) { hl->innerGlow = v; }));
    }
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    GameSounds::Play(Sfx::Hit);
    BossPanelController::Instance()->ShakeHealthBar();
    if (engine::ParticleSystem* p = hitParticle.Get()) p->Play();
}

// The red fill drops over 0.25 s, then the white one follows in 0.15 s, leaving a trail of the
// health just lost. Both start from the value last shown, so a hit during the movement continues
// from there without a jump.
void BossStateMachine::SetHealthBar() {
    const float target = _maxHealth > 0.f ? std::max(0.f, _currentHealth / _maxHealth) : 0.f;
    redFillTween_.Kill();
    whiteFillTween_.Kill();
    redFillTween_ = Tweens::Float(this, redBarFillValue, target, 0.25f, [this](float v) {
        redBarFillValue = v;
        if (engine::Image* img = fullImageBar.Get()) img->fillAmount = v;
    });
    whiteFillTween_ = Tweens::Float(this, whiteBarFillValue, target, 0.15f, [this](float v) {
                          whiteBarFillValue = v;
                          if (engine::Image* img = whiteImageBar.Get()) img->fillAmount = v;
                      }).SetDelay(0.25f);
}

void BossStateMachine::Die() {
    // Set first, so later hits return early and the death routine starts once.
    IsDied = true;
    if (engine::BoxCollider* box = _collider.Get()) box->SetEnabled(false);
    if (Agent) {
        Agent->Stop();
        Agent->ResetPath();
    }
    StartRoutine(DieSequence());
}

// Swaps a material onto the model's renderers and remembers what each had. Passing
// _currentMaterial means restore: the saved materials go back and the list is emptied. Null
// changes nothing.
void BossStateMachine::SetModelMaterial(const std::shared_ptr<engine::Material>& material) {
    if (!material) return;
    engine::Transform* model = ModelTransform.Get();
    if (material == _currentMaterial) {
        for (auto& [renderer, original] : originalMaterials_)
            if (engine::MeshRenderer* r = renderer.Get()) r->SetSharedMaterial(original);
        originalMaterials_.clear();
        return;
    }
    originalMaterials_.clear();
    ForEachRenderer(model, [&](engine::MeshRenderer& r) {
        originalMaterials_.emplace_back(engine::Ref<engine::MeshRenderer>(&r), r.sharedMaterial());
        r.SetSharedMaterial(material);
    });
}

// Waits 1 s, then shrinks the model. A first defeat breaks the cage, marks the rocket part and
// waits for the award; a repeat goes straight to the banner and the return of the player.
engine::Task BossStateMachine::DieSequence() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    SurvivorLevelCameraController::Instance()->BossIsDied();
    // Fractions are dropped, so a gain of 12.7 gives 12.
    CollectibleController::Instance()->GetStarCollectible(static_cast<int>(std::floor(gainAmount)),
                                                          transform());
    co_await engine::Seconds(1.0);

    SetModelMaterial(deadMaterial);
    // A hit shake still running would fight the shrink, and its completion would put the model
    // back to full size.
    Tweens::Kill(kDamageTweenId);
    if (engine::Transform* model = ModelTransform.Get()) Tweens::Scale(model, 0.f, 1.f);
    if (!IsDefeated(bossType)) {
        if (CageController* cage = cageController.Get()) cage->BrokeCage();
        bool found = false;
        for (auto& part : Data().WillOpenPartSettings)
            if (part.RocketPartType == rocketPartType) {
                part.IsGainedPart = true;
                found = true;
            }
        if (!found)
            engine::Log::Error("WillOpenPartSettings has no entry for rocket part {}",
                               static_cast<int>(rocketPartType));
        // Read before the wait, so an award that lands within those 3.5 s ends the loop below at
        // once.
        const int awardsBefore = Data().AwardPartCount;
        co_await engine::Seconds(3.5);
        // The run ends once the award icon has landed: a level change during its
        // flight would drop the award and leave the rocket unlaunchable.
        for (float waited = 0.f; Data().AwardPartCount == awardsBefore && waited < 3.f;
             waited += engine::Time::deltaTime())
            if (!co_await engine::NextFrame()) break;
    }

    BossPanelController::Instance()->BossIsDied();
    MeterPanelController::Instance()->ShowBossCheckMark(bossType);
    EventManager::OnStopAllPlayerControl.Raise(PlayerReturnType::JUST_RETURN);
    co_await engine::Seconds(0.75);
    co_await engine::Seconds(0.5);
    // Puts the original materials back about 1.25 s after the banner, once the shrunken model is
    // out of sight.
    SetModelMaterial(_currentMaterial);
}
