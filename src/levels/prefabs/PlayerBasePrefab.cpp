/*
 * Assembles the player of the base levels: a root with the rigidbody, capsule and movement, and
 * under it the model with the animation and turning components. Build creates the root first,
 * hangs the model on it, then adds the controllers and fills in their references by hand, since
 * they point at each other's objects and at parts of the model. The joystick is not known to
 * Build, so Bind has to follow before the player can be steered.
 */
#include "levels/prefabs/PlayerBasePrefab.h"

#include <string>

#include "base/player/BaseLevelFlightBagController.h"
#include "base/player/JoystickMovement.h"
#include "base/player/PlayerAnimationEvents.h"
#include "base/player/PlayerBaseLevelAnimationController.h"
#include "base/player/PlayerBaseLevelController.h"
#include "base/player/PlayerBaseLevelSkinController.h"
#include "base/player/PlayerCloseComponentController.h"
#include "base/player/PlayerFootStepController.h"
#include "base/player/PlayerMeshController.h"
#include "core/TAGS.h"
#include "levels/GameLayers.h"
#include "levels/characters/PlayerModel.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/FloatingJoystick.h"
#include "survivor/JoystickRotation.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {

// Depth first, testing the node itself before its children, so with duplicate names the first in
// child order wins. Returns null if nothing matches; `t` itself must not be null.
Transform* FindDeep(Transform* t, std::string_view name) {
    if (t->gameObject()->name() == name) return t;
    for (Transform* c : t->children())
        if (Transform* f = FindDeep(c, name)) return f;
    return nullptr;
}

engine::TrailRenderer* AddTrail(Transform* modelRoot, const char* bone, const engine::Color& color) {
    Transform* b = FindDeep(modelRoot, bone);
    // A model without this bone simply gets one trail fewer, as Build skips the null.
    if (!b) return nullptr;
    auto* trail = b->gameObject()->AddComponent<engine::TrailRenderer>();
    trail->time = 0.f;  // opened by the movement once the level runs
    trail->startWidth = 0.07f;
    trail->endWidth = 0.f;
    trail->startColor = color;
    // The tail keeps the hue and loses only its alpha, so the trail fades without changing colour.
    trail->endColor = engine::Color(color.r, color.g, color.b, 0.f);
    trail->blend = engine::BlendMode::Additive;
    return trail;
}

engine::ParticleSystem* AddFlame(Transform* nozzle, const engine::Color& color) {
    GameObject* go = GameObject::Create("Flame", nozzle);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    // Loops, so once started a flame burns until it is stopped; it does not start by itself.
    ps->looping = true;
    ps->startColor = engine::MinMaxColor(color, engine::Color(1.f, 0.9f, 0.5f, 1.f));
    return ps;
}

}  // namespace

PlayerBasePrefab PlayerBasePrefab::Build(const Settings& settings) {
    PlayerBasePrefab p;
    p.root = GameObject::Create("Player");
    p.root->SetTag(std::string(TAGS::PLAYER));
    p.root->SetLayer(GameLayers::Player);

    auto* rb = p.root->AddComponent<engine::Rigidbody>();
    // The ground curves round `sphereCenter`, so gravity along one fixed axis would drag the
    // player off the sides of the planet.
    rb->SetUseGravity(false);
    rb->SetMass(1.f);
    // Collisions may push the body but not tip it over.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    // The capsule is two stand heights tall and centred on the root, so its bottom lies
    // kStandHeight below. The model is lowered by the same amount to put its origin there.
    p.root->AddComponent<engine::CapsuleCollider>(0.35f, kStandHeight * 2.f);

    PlayerModel model = PlayerModel::Build(PlayerModel::Level::Base);
    p.modelRoot = model.root;
    p.animated = model.model;
    p.modelRoot->SetName("PlayerVisual");
    p.modelRoot->transform()->SetParent(p.root->transform(), false);
    p.modelRoot->transform()->SetLocalPosition(Vec3(0.f, -kStandHeight, 0.f));
    p.modelRoot->SetLayerRecursively(GameLayers::Player);

    auto* move = p.root->AddComponent<JoystickMovement>();
    move->useRefRigidBody = true;
    move->rb.Reset(rb);
    move->speed = settings.speed;
    // A mask with one bit set, not the layer's index: index 3 would become 8.
    move->sphereLayer = static_cast<int>(engine::LayerMask::Bit(GameLayers::Planet));
    move->sphereCenter.Reset(settings.sphereCenter);
    move->playerModelTransform.Reset(p.modelRoot->transform());
    move->spaceJumpLayer = static_cast<int>(engine::LayerMask::Bit(GameLayers::SpaceJump));
    // Heights of the model relative to the root: the lower bound equals the local position set
    // above, the upper lies 0.45 higher. Change them together.
    move->minY = -kStandHeight;
    move->maxY = -kStandHeight + 0.45f;
    const engine::Color trailColor(0.55f, 0.85f, 1.f, 0.55f);
    for (const char* bone : {"HandL", "HandR", "FootL", "FootR"})
        if (auto* t = AddTrail(p.modelRoot->transform(), bone, trailColor))
            move->footAndHandTrails.emplace_back(t);

    auto* baseCtl = p.root->AddComponent<PlayerBaseLevelController>();
    baseCtl->insideRocketMoveDuration = 0.6f;
    baseCtl->insideRocketReduceScaleDuration = 0.3f;
    // Delay and shrink add up to 0.3 + 0.3 = 0.6, the length of the move, so keep the three in
    // step.
    baseCtl->insideRocketReduceScaleDelayInterval = 0.3f;

    auto* closer = p.root->AddComponent<PlayerCloseComponentController>();
    closer->willCloseComponents.emplace_back(move);

    // Sits on the animated model, not the root, so turning leaves the rigidbody alone. Bind looks
    // for it on this same object.
    p.animated->AddComponent<JoystickRotation>()->rotationSpeed = 720.f;
    auto* anim = p.animated->AddComponent<PlayerBaseLevelAnimationController>();
    anim->playerAnimator.Reset(model.animator);
    anim->playerModelTransform.Reset(p.animated->transform());
    auto* steps = p.animated->AddComponent<PlayerFootStepController>();
    steps->animationMovementTransform.Reset(model.stepLean);
    auto* events = p.animated->AddComponent<PlayerAnimationEvents>();
    events->playerMeshTransform.Reset(model.mesh);

    model.mesh->gameObject()->AddComponent<PlayerMeshController>();

    // The bag is optional; without it no bag controller is added.
    if (model.flightBag) {
        auto* bag = model.flightBag->gameObject()->AddComponent<BaseLevelFlightBagController>();
        for (GameObject* b : model.flightBags) bag->bagList.emplace_back(b);
    }

    auto* skins = p.root->AddComponent<PlayerBaseLevelSkinController>();
    skins->levelType = LevelType::BASE;
    skins->SkinChangeThresholdCount = 5;
    // Turns one list of skin steps into a reference entry, each step being the set of objects that
    // belong to that level. Names count from 1, so index 0 of the head list becomes "Head 1".
    // Inside, `steps` is the parameter, not the footstep controller above.
    auto addSkins = [&](SkinType type, const char* label, const auto& steps) {
        SkinReferenceSettings ref;
        ref.SkinTypeName = label;
        ref.SkinType = type;
        for (size_t i = 0; i < steps.size(); ++i) {
            SkinReferenceSubsetSettings subset;
            subset.SkinLevelName = std::string(label) + " " + std::to_string(i + 1);
            for (GameObject* g : steps[i]) subset.Skins.emplace_back(g);
            ref.SkinReferenceSubsetSettings.push_back(std::move(subset));
        }
        skins->skinReferences.push_back(std::move(ref));
    };
    addSkins(SkinType::HEAD, "Head", model.headSkins);
    addSkins(SkinType::BODY, "Body", model.bodySkins);
    addSkins(SkinType::BAG, "Bag", model.bagSkins);
    const engine::Color flameColors[] = {
        {1.f, 0.55f, 0.15f, 1.f}, {0.35f, 0.75f, 1.f, 1.f}, {0.85f, 0.4f, 1.f, 1.f}};
    // One entry per fuel level, in order, even if a level has no nozzles, so indices stay aligned.
    // The colours repeat after three: "Fuel 4" has i = 3, and 3 % 3 = 0 gives the first again. The
    // 3 must match the array's length.
    for (size_t i = 0; i < model.bagFlamePoints.size(); ++i) {
        BaseLevelFlameParticleReferences flames;
        flames.LevelName = "Fuel " + std::to_string(i + 1);
        for (Transform* nozzle : model.bagFlamePoints[i])
            flames.FlameParticles.emplace_back(AddFlame(nozzle, flameColors[i % 3]));
        skins->flameParticles.push_back(std::move(flames));
    }
    return p;
}

// Gives moving and turning the same stick, so the model faces the way it walks. It changes only
// the components, hence const, and can be called again to swap the stick. `root` and `animated`
// must already be set by Build.
void PlayerBasePrefab::Bind(engine::FloatingJoystick* joystick) const {
    if (auto* move = root->GetComponent<JoystickMovement>()) move->moveJoystick.Reset(joystick);
    if (auto* turn = animated->GetComponent<JoystickRotation>()) turn->rotateJoystick.Reset(joystick);
}
