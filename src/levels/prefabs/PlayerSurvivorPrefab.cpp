/*
 * Assembles the survivor player's object tree in code and hands its pieces to a
 * PlayerStateMachine. Build makes the root with its body and capsule, hangs the character model
 * under it, then fills the controller's references from the parts the model returns. The
 * controller has to exist before that wiring, because the weapon list, the particles and the armor
 * bar are all written into it. Two local helpers serve Build: one makes short particle bursts, the
 * other the world-space bar.
 */
#include "levels/prefabs/PlayerSurvivorPrefab.h"

#include <string>

#include "core/TAGS.h"
#include "levels/GameLayers.h"
#include "platform/anim/Animator.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "survivor/PlayerStateMachine.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

engine::ParticleSystem* Burst(const char* name, engine::Transform* parent, const Color& color, float size,
                              int count) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.2f;
    ps->startColor = engine::MinMaxColor(color, Color(1.f, 1.f, 0.85f, 1.f));
    ps->startSize = engine::MinMax(size * 0.6f, size);
    ps->startLifetime = engine::MinMax(0.12f, 0.25f);
    ps->startSpeed = engine::MinMax(1.f, 3.f);
    ps->rateOverTime = 0.f;
    engine::ParticleBurst burst;
    burst.count = count;
    ps->bursts.push_back(burst);
    return ps;
}

// The armor bar over the player's head, shown from the first hit on.
void AddHealthBar(PlayerStateMachine& p, GameObject* root) {
    engine::Canvas* canvas =
        engine::UiFactory::CreateCanvas("HealthCanvas", 0, engine::CanvasRenderMode::WorldSpace);
    GameObject* go = canvas->gameObject();
    go->transform()->SetParent(root->transform(), false);
    // The pivot is at mid-body, 0.75 below the top of a 1.5 high body, so 1.25 puts the bar 0.5
    // above the head. The 0.012 scale turns the 120 by 16 bar into 1.44 by 0.192 world units.
    go->transform()->SetLocalPosition(Vec3(0.f, 1.25f, 0.f));
    go->transform()->SetLocalScale(Vec3(0.012f));
    engine::RectTransform* rt = engine::RectTransform::Of(go);
    if (!rt) rt = go->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(Vec2(140.f, 30.f));
    engine::RectTransform* bar = engine::UiFactory::CreateRect("HealthBar", go->transform());
    bar->Place(Vec2(0.5f, 0.5f), Vec2(120.f, 16.f), Vec2(0.f));
    engine::UiFactory::CreateImage("Back", bar->transform(), nullptr, Color(0.06f, 0.05f, 0.12f, 0.85f))
        ->rectTransform()
        ->Stretch();
    auto filled = [&](const char* name, const Color& c) {
        engine::Image* img =
            engine::UiFactory::CreateImage(name, bar->transform(), nullptr, c, engine::ImageType::Filled);
        img->fillMethod = engine::FillMethod::Horizontal;
        img->fillOrigin = engine::Image::kOriginLeft;
        img->rectTransform()->Stretch();
        return img;
    };
    // Both fills cover the same rectangle and empty toward the left. Creation order makes the
    // siblings Back, White, Red; keep it when adding another layer.
    p.whiteImageBar = filled("White", Color(1.f, 1.f, 1.f, 0.9f));
    p.fullImageBar = filled("Red", Color(0.95f, 0.22f, 0.25f, 1.f));
    // Only the bar is switched off; the canvas around it stays active. The controller keeps the
    // bar object so that it can show it.
    bar->gameObject()->SetActive(false);
    p.healthBar = bar->gameObject();
}

}  // namespace

PlayerSurvivorPrefab PlayerSurvivorPrefab::Build() {
    PlayerSurvivorPrefab p;
    p.root = GameObject::Create("Player");
    p.root->SetTag(std::string(TAGS::PLAYER));
    p.root->SetLayer(GameLayers::Player);

    auto* rb = p.root->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(1.f);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                       engine::RigidbodyConstraints::FreezePositionZ);
    auto* capsule = p.root->AddComponent<engine::CapsuleCollider>(0.38f, kBodyHeight);
    capsule->SetEnabled(false);  // the rise ends with it switched on

    p.model = PlayerModel::Build(PlayerModel::Level::Survivor);
    p.model.root->SetName("PlayerVisual");
    p.model.root->transform()->SetParent(p.root->transform(), false);
    // Half of kBodyHeight, 0.75, drops the model's origin so that the root pivot ends up at the
    // middle of the body.
    p.model.root->transform()->SetLocalPosition(Vec3(0.f, -kBodyHeight * 0.5f, 0.f));
    // Reaches only objects already in the model at this point. The muzzle point, the particles and
    // the armor bar are attached later.
    p.model.root->SetLayerRecursively(GameLayers::Player);

    auto* ctl = p.root->AddComponent<PlayerStateMachine>();
    p.controller = ctl;
    ctl->Rb.Reset(rb);
    ctl->PlayerAnimator.Reset(p.model.animator);
    ctl->PlayerCollider.Reset(capsule);
    ctl->ModelTransform.Reset(p.model.model->transform());
    ctl->HLEffect.emplace_back(p.model.model->AddComponent<engine::HighlightEffect>());
    ctl->HLEffect.front()->glowColor = Color(1.f, 0.35f, 0.3f, 1.f);
    // One index serves as the WeaponType value and as the position in both kWeaponNames and
    // weapons, so the enum and the two arrays must keep the same order.
    for (int w = 0; w < PlayerModel::kWeaponCount; ++w) {
        SurvivorWeaponReferenceStruct ref;
        ref.WeaponName = PlayerModel::kWeaponNames[w];
        ref.BulletOfTheWeaponPoolIndex = 0;
        ref.WeaponType = static_cast<WeaponType>(w);
        ref.WeaponToBeOpenedObject.Reset(p.model.weapons[static_cast<size_t>(w)]);
        ctl->WeaponRefs.push_back(std::move(ref));
    }
    ctl->RotationSensivity = 5.f;
    ctl->aimLockRotationSpeed = 12.f;
    ctl->ropePoint.Reset(p.model.ropePoint);
    // Without a rope point the rope particle reference is left unset.
    if (p.model.ropePoint)
        ctl->takeRopeParticle.Reset(
            Burst("TakeRope", p.model.ropePoint, Color(1.f, 0.85f, 0.3f, 1.f), 0.18f, 14));
    ctl->Rig.Reset(p.model.aimRig);
    ctl->SecondHandTwoBoneIK.Reset(p.model.secondHandIK);
    // TargetLayer holds a mask bit, not a layer number.
    ctl->TargetLayer = static_cast<int>(engine::LayerMask::Bit(GameLayers::Enemy));
    ctl->TargetDirection.Reset(p.model.targetDirection);
    // One muzzle point and one flash, moved to the shown weapon's muzzle when the weapon is chosen.
    GameObject* muzzle =
        GameObject::Create("MuzzlePos", p.model.muzzles[0] ? p.model.muzzles[0] : p.model.model->transform());
    // The point starts under the first weapon's muzzle, or under the model if that is null. The
    // flash is its child, so moving the point carries the flash along.
    ctl->MuzzlePos.Reset(muzzle->transform());
    ctl->muzzleParticle.Reset(
        Burst("MuzzleFlash", muzzle->transform(), Color(0.5f, 0.9f, 1.f, 1.f), 0.16f, 8));
    ctl->weaponMuzzles.clear();
    // Null muzzles are copied too, which keeps each index the same as in the model's array.
    for (engine::Transform* m : p.model.muzzles) ctl->weaponMuzzles.emplace_back(m);
    AddHealthBar(*ctl, p.root);
    return p;
}
