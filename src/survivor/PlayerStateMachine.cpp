/*
 * Drives the player through a survivor run: weapon setup, fly-in, steering, aiming, firing, damage
 * and the scripted exit. Two state managers tick side by side, one for movement and one for
 * attack, and both wait in the do-nothing state until startGame arrives. Start lifts the player
 * into place with the body kinematic, and physics takes over only after the fly-in. StopAllControl
 * ends the run a single time, and StopControlsWithDelay then drops the player, chooses the level
 * to return to and loads it. EnableBodyAfter also checks the flag once, so an ended run does not
 * get its body back.
 */
#include "survivor/PlayerStateMachine.h"

#include <algorithm>
#include <cmath>

#include "base/player/RopeBaseLevelController.h"
#include "core/DataAssets.h"
#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/LevelManager.h"
#include "core/ParticleManager.h"
#include "core/SDKEventManager.h"
#include "core/WeaponData.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "survivor/BulletController.h"
#include "survivor/GasPanelController.h"
#include "survivor/MeterPanelController.h"
#include "survivor/PlayerStates.h"
#include "survivor/PostProcessController.h"
#include "platform/fx/PostProcessVolume.h"
#include "survivor/ReturnBaseAreaController.h"
#include "survivor/SurvivorLevelCameraController.h"
#include "ui/FeedbacksPanelManager.h"
#include "ui/InGamePanel.h"
#include "ui/TapToStartPanel.h"
#include "ui/GameSounds.h"

using engine::Vec3;

PlayerStateMachine::PlayerStateMachine() = default;
// Defined here, where PlayerStates.h is included, so the owned state objects are destroyed as
// complete types.
PlayerStateMachine::~PlayerStateMachine() = default;

::GameData* PlayerStateMachine::GameData() const {
    return vantro::GlobalData::GameData();
}

engine::Camera* PlayerStateMachine::Camera() const {
    return engine::Camera::main();
}

// ---------------------------------------------------------------- creation

void PlayerStateMachine::Awake() {
    // The animator parameter names are hashed once here, so the per-frame calls can pass the ids.
    speedID = engine::Animator::StringToHash("speed");
    deathID = engine::Animator::StringToHash("death");
    inputID = engine::Animator::StringToHash("input");
    useSecondHandID = engine::Animator::StringToHash("useSecondHand");
    shootingID = engine::Animator::StringToHash("shooting");

    SelectAndSetWeaponToBeOpened();

    if (engine::Camera* cam = Camera())
        cameraBrain.Reset(cam->gameObject()->GetComponent<engine::CameraBrain>());
    if (engine::Transform* aim = TargetDirection.Get()) DefaultAimPos = aim->localPosition();

    ::GameData* data = GameData();
    // A missing SPEED or ARMOR record leaves the component's own value in place.
    if (auto* speed = data->FindIncremental(PlayerIncrementalType::SPEED)) flySpeed = speed->Value;
    if (auto* armor = data->FindIncremental(PlayerIncrementalType::ARMOR))
        maxArmor = currentArmor = armor->Value;
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(maxArmor > 0.f)) {
        // A zero or broken armor value would end the run at the first touch or never.
        engine::Log::Warn("PlayerStateMachine: ARMOR value {} is not usable; the run uses 1", maxArmor);
        maxArmor = currentArmor = 1.f;
    }
    const float clip = Extentions::GetAnimationClipLength(PlayerAnimator.Get(), "Dying");
    // A clip length of 0 keeps the preset duration. StopAllControl uses twice this value for the
    // falling turn.
    if (clip > 0.f) dieAnimationDuration = clip;

    // The states are created last, when the weapon and armor values they work with are in place.
    SetStates();
}

// Shows the active weapon, moves the muzzle point onto it and copies its damage, fire interval and
// range into the fields used for combat. The stats come from the WeaponData bound to the weapon's
// settings, which is bound here if it is still null.
void PlayerStateMachine::SelectAndSetWeaponToBeOpened() {
    ::GameData* data = GameData();
    const WeaponType active = data->PlayerActiveWeapon;
    // Every weapon object goes off first, so whichever one was left on in the scene cannot show
    // beside the active one.
    for (SurvivorWeaponReferenceStruct& ref : WeaponRefs)
        if (engine::GameObject* w = ref.WeaponToBeOpenedObject.Get()) w->SetActive(false);
    for (SurvivorWeaponReferenceStruct& ref : WeaponRefs) {
        if (ref.WeaponType != active) continue;
        if (engine::GameObject* w = ref.WeaponToBeOpenedObject.Get()) w->SetActive(true);
        break;
    }
    // The muzzle list is indexed by the WeaponType value, so its order has to follow the enum. A
    // type past the end of the list leaves the muzzle where it is.
    const auto slot = static_cast<size_t>(active);
    if (slot < weaponMuzzles.size())
        if (engine::Transform* m = weaponMuzzles[slot].Get())
            if (engine::Transform* muzzle = MuzzlePos.Get()) {
                // The muzzle drops its old world pose and sits exactly at the weapon's own muzzle
                // point; ThrowTheAmmo later reads its position and rotation.
                muzzle->SetParent(m, false);
                muzzle->SetLocalPosition(Vec3(0.f));
            }
    ::WeaponsSettings* settings = nullptr;
    for (::WeaponsSettings& s : data->WeaponsSettings)
        if (s.weaponType == active) {
            settings = &s;
            break;
        }
    if (!settings) {
        engine::Log::Error("PlayerStateMachine: no weapon settings for {}; the default weapon stats are used",
                           EnumName(active));
        return;
    }
    WeaponData* weapon = settings->weaponData;
    if (!weapon) {
        // The weapon panel binds the record on the base level; a run started
        // directly (tests, --scene) binds it here from the weapon's own row.
        weapon = DataAssets::Get<WeaponData>("WeaponData_" + std::string(EnumName(active)));
        // Levels count from 1 and rows from 0, so level 3 reads row 2. Level 0 gives row -1, which
        // fails the range check and leaves the record's values as loaded.
        const int row = settings->level - 1;
        if (row >= 0 && row < static_cast<int>(weapon->weaponUpgrades.size())) {
            const WeaponUpgrades& r = weapon->weaponUpgrades[static_cast<size_t>(row)];
            weapon->damage = r.damage;
            weapon->fireRate = r.fireRate;
            weapon->range = r.range;
            weapon->upgradeCost = r.upgradeCost;
        }
        // Binding the record means the next lookup through these settings finds it and skips the
        // row copy.
        settings->weaponData = weapon;
    }
    damage = weapon->damage;
    FireRate = weapon->fireRate;
    AttackRange = weapon->range;
    // FireRate is the time between shots, not shots per second: 0.1 means about ten shots a
    // second. The negated comparison also catches NaN.
    if (!(FireRate > 0.f)) {
        engine::Log::Warn("PlayerStateMachine: fire rate {} of {} would fire every frame; 0.1 s is used",
                          FireRate, EnumName(active));
        FireRate = 0.1f;
    }
    if (GetIsUseSecondHand(active))
        if (engine::TwoBoneIKConstraint* ik = SecondHandTwoBoneIK.Get()) ik->weight = 1.f;
}

void PlayerStateMachine::SetStates() {
    // One do-nothing object serves both managers, so it must not hold data that belongs to just
    // one of them.
    playerDoNothingState = std::make_unique<PlayerDoNothingState>(this);
    playerIdleState = std::make_unique<PlayerIdleState>(this);
    playerMovementState = std::make_unique<PlayerMovementState>(this);
    playerDieState = std::make_unique<PlayerDieState>(this);
    playerEnemySearchState = std::make_unique<PlayerEnemySearchState>(this);
    playerAttackState = std::make_unique<PlayerAttackState>(this);
    MovementStateManager.SetState(playerDoNothingState.get());
    AttackStateManager.SetState(playerDoNothingState.get());
}

void PlayerStateMachine::OnEnable() {
    // Each handler added here has its counterpart in OnDisable. A new subscription needs both
    // halves, or the event would keep calling a disabled player.
    EventManager::startGame.Add<&PlayerStateMachine::GameStarted>(this);
    EventManager::OnStopAllPlayerControl.Add<&PlayerStateMachine::StopAllControl>(this);
    EventManager::OnSetUIActiveType.Add<&PlayerStateMachine::TakeTheRope>(this);
    EventManager::onBossSequence.Add<&PlayerStateMachine::FightBoss>(this);
}

void PlayerStateMachine::OnDisable() {
    EventManager::startGame.Remove<&PlayerStateMachine::GameStarted>(this);
    EventManager::OnStopAllPlayerControl.Remove<&PlayerStateMachine::StopAllControl>(this);
    EventManager::OnSetUIActiveType.Remove<&PlayerStateMachine::TakeTheRope>(this);
    EventManager::onBossSequence.Remove<&PlayerStateMachine::FightBoss>(this);
}

void PlayerStateMachine::Start() {
    // Second try for the camera brain, in case no main camera was available in Awake.
    if (!cameraBrain.Get())
        if (engine::Camera* cam = Camera())
            cameraBrain.Reset(cam->gameObject()->GetComponent<engine::CameraBrain>());
    joystick = InGamePanel::Instance()->joystick;
    if (engine::Animator* anim = PlayerAnimator.Get()) {
        anim->SetFloat(speedID, RotationSensivity);
        anim->SetBool(useSecondHandID, GetIsUseSecondHand(GameData()->PlayerActiveWeapon));
    }
    // HitEffect returns to this scale after its pop, so it is recorded before any hit can change
    // it.
    transformLocalScale = transform()->localScale();
    Flying();
}

void PlayerStateMachine::Flying() {
    // The height is read before StartDelay lowers the player, so the flight ends where the scene
    // placed it. From y 5 the player is put at -5 and rises back to 5 in two seconds.
    StartDelay(2.f, transform()->position().y);
}

void PlayerStateMachine::StartDelay(float waitingTime, float targetMeter) {
    // While the tween moves the transform the body must be kinematic, or physics would push
    // against the scripted path.
    if (engine::Rigidbody* rb = Rb.Get()) rb->SetIsKinematic(true);
    Vec3 p = transform()->position();
    p.y -= 10.f;
    transform()->SetPosition(p);
    engine::Tweens::MoveY(transform(), targetMeter, waitingTime)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::UpdateMode::Fixed)
        .OnComplete([this] {
            if (engine::CameraBrain* brain = cameraBrain.Get())
                brain->updateMethod = engine::BrainUpdateMethod::FixedUpdate;
            EventManager::openTutorial.Raise();
            // Starting is allowed only once the player has arrived. The camera brain is switched
            // to fixed updates in the same callback.
            TapToStartPanel::Instance()->isCanStart = true;
            SurvivorLevelCameraController::Instance()->CloseCamWithIndex(1);
            ReturnBaseAreaController::Instance()->OpenDetectorCollider();
        });
    // A quarter more than the flight time: after a 2 s flight the body is released at 2.5 s, half
    // a second after arrival.
    StartRoutine(EnableBodyAfter(waitingTime * 1.25f));
}

engine::Task PlayerStateMachine::EnableBodyAfter(float seconds) {
    const bool waited = co_await engine::Seconds(seconds);
    // A false result means the wait was cut short, so the body and collider stay as they are.
    if (!waited) co_return;
    // A run that already ended keeps its drop: the body stays kinematic.
    if (once) co_return;
    if (engine::Rigidbody* rb = Rb.Get()) rb->SetIsKinematic(false);
    if (engine::Collider* c = PlayerCollider.Get()) c->SetEnabled(true);
}

// ---------------------------------------------------------------- per frame

void PlayerStateMachine::Update() {
    MovementStateManager.Tick();
    AttackStateManager.Tick();
}

// Reads the stick, eases the body's velocity toward the wanted one and feeds the animator and the
// lens effect. A missing joystick counts as no input, and a kinematic body is left alone, which
// covers the fly-in and the final drop.
void PlayerStateMachine::CalculateFlyMovement() {
    engine::FloatingJoystick* stick = joystick.Get();
    FlyMovement = stick ? engine::Vec2(stick->Horizontal(), stick->Vertical()) : engine::Vec2(0.f);
    const float dt = engine::Time::deltaTime();
    if (engine::Rigidbody* rb = Rb.Get(); rb && !rb->isKinematic()) {
        const Vec3 v = rb->velocity();
        if (glm::dot(FlyMovement, FlyMovement) < 1e-10f) {
            // Without input the speed fades gently: a frame of 0.02 s removes 0.02 * 0.6 = 1.2
            // percent of it.
            rb->SetVelocity(engine::math::Lerp(v, Vec3(0.f), engine::math::Clamp01(dt * 0.6f)));
        } else {
            const Vec3 target = Vec3(FlyMovement.x, FlyMovement.y, 0.f) * flySpeed * speedMultiplier;
            // Steering closes the gap five times faster than coasting, 6 percent in a 0.02 s
            // frame. The clamp stops a long frame from overshooting: 0.5 s would give a factor of
            // 1.5, which is held at 1.
            rb->SetVelocity(engine::math::Lerp(v, target, engine::math::Clamp01(dt * 3.f)));
        }
    }
    if (engine::Animator* anim = PlayerAnimator.Get())
        anim->SetFloat(inputID, std::abs(std::atan2(FlyMovement.x, FlyMovement.y)));
    // Chromatic aberration follows lastVelocity (authored; nothing in the game assigns it).
    chromaticAberration = glm::length(lastVelocity) / 3.5f;
    if (engine::ChromaticAberrationSettings* ca = PostProcessController::Instance()->ChromaticAberration)
        ca->intensity = chromaticAberration;
}

float PlayerStateMachine::GetRandomAngle() {
    return static_cast<float>(engine::Random::Range(0, 60));
}

void PlayerStateMachine::PlayerIdleRotate() {
    engine::Transform* model = ModelTransform.Get();
    if (!model) return;
    const float k = RotationSensivity * 0.01f * engine::Time::deltaTime();
    // Angles from GetRandomAngle are never negative, so the model keeps tumbling in one sense at
    // an uneven speed. With a RotationSensivity of 10 and a 0.02 s frame k is 0.002, so an angle
    // of 30 turns the axis by 0.06.
    model->Rotate(Vec3(GetRandomAngle(), GetRandomAngle(), GetRandomAngle()) * k);
}

void PlayerStateMachine::PlayerAttackRotate() {
    engine::Transform* model = ModelTransform.Get();
    if (!model) return;
    // Angles up to six times larger and a factor five times larger make this spin about thirty
    // times faster than the idle one.
    const float k = RotationSensivity * 0.05f * engine::Time::deltaTime();
    const Vec3 jitter(static_cast<float>(engine::Random::Range(0, 360)),
                      static_cast<float>(engine::Random::Range(0, 360)),
                      static_cast<float>(engine::Random::Range(0, 360)));
    model->Rotate(jitter * k);
}

bool PlayerStateMachine::GetIsUseSecondHand(WeaponType weaponType) {
    const int t = static_cast<int>(weaponType);
    // The test uses the numeric order of WeaponType, so inserting or moving enum values changes
    // which weapons bring in the second hand.
    return t >= 2 && t <= 4;
}

engine::Transform* PlayerStateMachine::FindClosestTarget() {
    // Queries see the last fixed step; aliens and meteors moved since then.
    engine::Physics::SyncTransforms();
    // Returns the target without storing it; AimLock and ThrowTheAmmo work from ClosestTarget,
    // which the caller has to set.
    return Extentions::GetClosest(transform(), TargetLayer, AttackRange);
}

bool PlayerStateMachine::IsInRange(engine::Transform* target) {
    // Synced for the same reason as in FindClosestTarget, so that both answers rest on current
    // positions.
    engine::Physics::SyncTransforms();
    return Extentions::IsTargetInZone(transform(), target, AttackRange, TargetLayer, kTargetBufferSize);
}

void PlayerStateMachine::AimLock() {
    engine::Transform* target = ClosestTarget.Get();
    if (!target) return;
    const float dt = engine::Time::deltaTime();
    if (engine::Transform* model = ModelTransform.Get()) {
        const Vec3 dir = target->position() - model->position();
        // A target at the model's own position gives no direction to look along, so the turn is
        // skipped for that frame.
        if (glm::dot(dir, dir) > 1e-10f) {
            const engine::Quat look = engine::math::LookRotation(dir);
            model->SetRotation(engine::math::Slerp(model->rotation(), look, aimLockRotationSpeed * dt));
        }
    }
    // The rig fades in instead of snapping: a 0.02 s frame closes a tenth of the remaining
    // distance to full weight. StopAllControl sets it back to 0.
    if (engine::Rig* rig = Rig.Get())
        rig->weight = engine::math::Lerp(rig->weight, 1.f, engine::math::Clamp01(dt * 5.f));
    if (engine::Transform* aim = TargetDirection.Get())
        aim->SetPosition(engine::math::Slerp(aim->position(), target->position(), dt * 5.f));
}

// ---------------------------------------------------------------- firing

void PlayerStateMachine::ShootEffect() {
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::MediumImpact);
    GameSounds::Shot(vantro::GlobalData::GameData()->PlayerActiveWeapon);
    // One flash without children: no child search per shot.
    if (engine::ParticleSystem* muzzle = muzzleParticle.Get()) muzzle->Play(false);
}

void PlayerStateMachine::ThrowTheAmmo() {
    engine::Transform* target = ClosestTarget.Get();
    // The flash, sound and haptic come before the pool is asked, so a shot lost to an empty pool
    // still looks and sounds fired.
    ShootEffect();
    engine::GameObject* bullet = EventManager::onTakePool.Raise(kBulletPoolId);
    if (!bullet) return;  // the pool logged it; this shot is lost, the next one comes
    if (engine::Transform* muzzle = MuzzlePos.Get()) {
        bullet->transform()->SetPosition(muzzle->position());
        bullet->transform()->SetRotation(muzzle->rotation());
    } else {
        bullet->transform()->SetPosition(transform()->position());
    }
    // LookAt depends on where the bullet stands, so the position must be set first. Without a
    // target the bullet keeps the muzzle's rotation.
    if (target) bullet->transform()->LookAt(target->position());
    if (auto* controller = bullet->GetComponent<BulletController>()) controller->Initialize(target, damage);
}

void PlayerStateMachine::LockToTarget() {
    // The first shot comes after half a second of lock, and the next ones follow every FireRate
    // seconds.
    InvokeRepeating(&PlayerStateMachine::LockedFire, 0.5f, FireRate);
}

void PlayerStateMachine::LockedFire() {
    ThrowTheAmmo();
}

// ---------------------------------------------------------------- damage

void PlayerStateMachine::GetDamage(float amount) {
    // Further hits after death would replay the effects and call Die again. With armor 2, hits of
    // 1 leave 1 and then 0, and the second one kills.
    if (IsDied) return;
    currentArmor -= amount;
    HitEffect();
    UpdateHealthBar();
    if (currentArmor <= 0.f) Die();
}

void PlayerStateMachine::HitEffect() {
    ParticleManager::Instance()->UseParticle(ParticleTypes::PlayerHit, transform()->position());
    for (auto& ref : HLEffect) {
        engine::HighlightEffect* hl = ref.Get();
        if (!hl) continue;
        // A hit during an earlier glow starts over from dark. The fade waits 0.25 s, exactly the
        // length of the rise to 3, so the two tweens do not write the glow at the same time.
        engine::Tweens::Kill(hl);
        hl->innerGlow = 0.f;
        engine::Tweens::To(
            hl, [hl] { return hl->innerGlow; }, [hl](float v) { hl->innerGlow = v; }, 3.f, 0.25f);
        engine::Tweens::To(
            hl, [hl] { return hl->innerGlow; }, [hl](float v) { hl->innerGlow = v; }, 0.f, 0.1f)
            .SetDelay(0.25f);
    }
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::RigidImpact);
    GameSounds::Play(Sfx::PlayerHit);
    engine::Tweens::Kill(transform());
    // Resetting before the pop keeps quick hits from adding up; two unfinished pops could
    // otherwise build on each other toward 1.1 * 1.1 = 1.21.
    transform()->SetLocalScale(Vec3(1.f));
    engine::Tweens::Scale(transform(), transform()->localScale() * 1.1f, 0.15f).OnComplete([this] {
        transform()->SetLocalScale(transformLocalScale);
    });
    EventManager::shakeCamera.Raise(1.f, 0.5f);
    PostProcessController::Instance()->VignetteEffect();
}

void PlayerStateMachine::UpdateHealthBar() {
    if (engine::GameObject* bar = healthBar.Get()) bar->SetActive(true);
    // With armor 3 of 4 both bars head for 0.75. The red one moves at once and the white one half
    // a second later, which leaves the lost part visible for a moment.
    const float ratio = maxArmor > 0.f ? currentArmor / maxArmor : 0.f;
    // The bar's tweens die with their images; a new hit restarts both from where they are.
    engine::Image* red = fullImageBar.Get();
    engine::Image* white = whiteImageBar.Get();
    if (red) engine::Tweens::Kill(red);
    if (white) engine::Tweens::Kill(white);
    engine::Tweens::To(
        red ? static_cast<engine::Object*>(red) : this, [this] { return redBarFillValue; },
        [this](float v) {
            redBarFillValue = v;
            // Damage beyond the remaining armor makes the ratio negative; the image is held at 0
            // while the stored value follows the tween.
            if (engine::Image* img = fullImageBar.Get()) img->fillAmount = std::max(v, 0.f);
        },
        ratio, 0.5f);
    engine::Tweens::To(
        white ? static_cast<engine::Object*>(white) : this, [this] { return whiteBarFillValue; },
        [this](float v) {
            whiteBarFillValue = v;
            if (engine::Image* img = whiteImageBar.Get()) img->fillAmount = std::max(v, 0.f);
        },
        ratio, 0.5f)
        .SetDelay(0.5f);
}

void PlayerStateMachine::Die() {
    // Death only sets the flag and informs the gas panel. The states and the body are changed in
    // StopAllControl, when the stop event arrives.
    IsDied = true;
    GasPanelController::Instance()->TimeIsUp(true);
}

// ---------------------------------------------------------------- events

void PlayerStateMachine::GameStarted() {
    // Leaves the do-nothing state on both managers together: movement goes to idle and attack
    // starts searching for enemies.
    MovementStateManager.SetState(playerIdleState.get());
    AttackStateManager.SetState(playerEnemySearchState.get());
}

void PlayerStateMachine::TakeTheRope(bool activeType) {
    if (!activeType) return;
    engine::Transform* rope = ropePoint.Get();
    if (!rope) return;
    // The rope is detached with its world pose kept, so it falls from where it hangs and no longer
    // follows the player.
    rope->SetParent(nullptr, true);
    if (engine::ParticleSystem* fx = takeRopeParticle.Get()) fx->Play();
    engine::Tweens::MoveY(rope, -30.f, 3.f);
}

void PlayerStateMachine::FightBoss() {
    FightingBoss = true;
    // The increase is added to the weapon's range, so 8 becomes 10, and FindClosestTarget and
    // IsInRange both use the wider value.
    AttackRange += 2.f;
}

void PlayerStateMachine::StopAllControl(PlayerReturnType playerReturnType) {
    // The first reason wins; a later stop event changes neither lastReturnType nor the exit
    // already under way.
    if (once) return;
    once = true;
    lastReturnType = playerReturnType;
    // Both managers change together, so no steering or target search continues during the exit.
    // Clearing ClosestTarget makes AimLock return early.
    MovementStateManager.SetState(playerDieState.get());
    AttackStateManager.SetState(playerDoNothingState.get());
    if (engine::Rig* rig = Rig.Get()) rig->weight = 0.f;
    ClosestTarget.Reset();

    const engine::Quat q = transform()->rotation();
    engine::Tweens::Rotate(transform(), Vec3(q.x, -180.f, -37.f), dieAnimationDuration * 2.f,
                           engine::RotateMode::Fast);

    if (playerReturnType == PlayerReturnType::OUT_OF_FUEL)
        FeedbacksPanelManager::Instance()->PlayOutOfFuelFeedback();
    else if (playerReturnType == PlayerReturnType::DIED)
        FeedbacksPanelManager::Instance()->YouDiedFeedback();

    if (engine::Rigidbody* rb = Rb.Get()) {
        // The body brakes to rest over the same 1.25 s that the delayed branch below waits, so it
        // has come to a stop when the drop begins.
        engine::Tweens::To(
            rb, [rb] { return rb->velocity(); }, [rb](const Vec3& v) { rb->SetVelocity(v); }, Vec3(0.f),
            1.25f);
    }
    RopeBaseLevelController::Instance()->PullThePlayer();
    SurvivorLevelCameraController::Instance()->SetEmptyInPlayerCMVFollow();
    MeterPanelController::Instance()->HideMeterPanel();

    // A voluntary return drops at once. Running out of fuel or dying waits 1.25 s first, which
    // gives the feedback started above time to show.
    if (playerReturnType == PlayerReturnType::JUST_RETURN) {
        StopControlsWithDelay();
    } else {
        engine::Tweens::DelayedCall(this, 1.25f, [this] {
            if (!isStoppingAllControl) StopControlsWithDelay();
        });
    }
}

void PlayerStateMachine::StopControlsWithDelay() {
    // The drop is scripted: the body leaves the simulation so nothing pushes it off its path.
    if (engine::Rigidbody* rb = Rb.Get()) {
        // On an immediate return the braking tween is still running; it is killed so it stops
        // writing velocity to a body that is about to turn kinematic.
        engine::Tweens::Kill(rb);
        rb->SetIsKinematic(true);
    }
    stopControlSequence = engine::Tweens::NewSequence(this);
    // The callback is appended after the move, so the level change happens only when the one
    // second drop has finished.
    stopControlSequence.Append(engine::Tweens::MoveY(transform(), -30.f, 1.f)).AppendCallback([this] {
        isStoppingAllControl = true;
        ::GameData* data = GameData();
        data->levelValue = 0;
        const int i = LevelManager::FindRelevantIndex(data->SceneFirstOpenCheckerStructs);
        // A negative index means no entry qualified. The first base level is used then, so
        // ActiveLevel still names a level to return to.
        if (i >= 0) {
            data->ActiveLevel = data->SceneFirstOpenCheckerStructs[static_cast<size_t>(i)].LevelName;
        } else {
            engine::Log::Error("PlayerStateMachine: no base level is marked as reached; returning to {}",
                               EnumName(LevelNames::BaseLevel_1));
            data->ActiveLevel = LevelNames::BaseLevel_1;
        }
        // The win event goes out before the level load is requested, while this scene is still the
        // current one.
        SDKEventManager::SendWinGame();
        LevelManager::LoadNextLevel();
    });
}
