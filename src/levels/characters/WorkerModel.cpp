/*
 * Builds a miner out of simple shapes hung on a tree of bones. Build and BuildCaged both go
 * through Make, which works from the hips up to the head, then does both arms and legs in one
 * loop, and finally adds the pickaxe for a free worker only. Each bone is placed relative to its
 * parent, so moving one carries everything below it. The Animator goes on the model object last,
 * once the whole skeleton hangs under it.
 */
#include "levels/characters/WorkerModel.h"

#include <string>

#include "levels/characters/CharacterBuilder.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

using namespace engine;
using B = CharacterBuilder;

namespace {

const Color kOveralls{0.2f, 0.45f, 0.88f, 1.f};
const Color kSkin{1.f, 0.78f, 0.62f, 1.f};
const Color kCheek{1.f, 0.56f, 0.52f, 1.f};
const Color kHat{1.f, 0.83f, 0.12f, 1.f};
const Color kBoots{0.46f, 0.3f, 0.17f, 1.f};
const Color kGloves{0.58f, 0.38f, 0.2f, 1.f};
const Color kDark{0.12f, 0.12f, 0.16f, 1.f};
const Color kWood{0.62f, 0.42f, 0.22f, 1.f};
const Color kSteel{0.66f, 0.69f, 0.76f, 1.f};
const Color kShirts[] = {
    {1.f, 0.36f, 0.3f, 1.f}, {0.35f, 0.8f, 0.4f, 1.f}, {1.f, 0.6f, 0.2f, 1.f}, {0.7f, 0.45f, 0.9f, 1.f}};
const Color kBeards[] = {{0.42f, 0.26f, 0.14f, 1.f}, {0.85f, 0.45f, 0.2f, 1.f}, {0.7f, 0.7f, 0.72f, 1.f}};

Transform* T(GameObject* go) {
    return go->transform();
}

}  // namespace

WorkerModel WorkerModel::Build(int look) {
    return Make(look, false);
}
WorkerModel WorkerModel::BuildCaged(int look) {
    return Make(look, true);
}

WorkerModel WorkerModel::Make(int look, bool caged) {
    BuildScope scope;
    WorkerModel w;
    // The sign is dropped and the two remainders are taken separately. Look 5 gives shirt 1 and
    // beard 2, the same as -5; with four shirts and three beards the pairs repeat after 12 looks.
    const size_t li = static_cast<size_t>(look < 0 ? -look : look);
    const Color shirt = kShirts[li % 4];
    const Color beard = kBeards[li % 3];
    w.root = GameObject::Create(caged ? "CagedWorker" : "Worker");
    w.model = B::Bone("WorkerModel", T(w.root), Vec3(0.f));

    // The leg offsets lead back down to the ground: 0.4 for the hips, less 0.03, 0.17 and 0.17,
    // leaves the foot bone 0.03 above the root. Changing a leg length means changing this height
    // too.
    Transform* hips = T(B::Bone("Hips", T(w.model), {0, 0.4f, 0}));
    B::Part("Pelvis", hips, B::RoundBox({0.27f, 0.14f, 0.2f}, 0.05f), B::Paint(kOveralls), {0, -0.015f, 0});
    Transform* spine = T(B::Bone("Spine", hips, {0, 0.05f, 0}));
    Transform* chest = T(B::Bone("Chest", spine, {0, 0.12f, 0}));
    B::Part("Shirt", chest, B::RoundBox({0.31f, 0.25f, 0.22f}, 0.08f), B::Paint(shirt), {0, 0.03f, 0});
    B::Part("Bib", chest, B::RoundBox({0.2f, 0.15f, 0.05f}, 0.02f), B::Paint(kOveralls), {0, -0.01f, 0.1f});
    for (float side : {-1.f, 1.f}) {
        // The straps are 0.23 deep against the shirt's 0.22, so they stand out by 0.005 at front
        // and back instead of being buried in it.
        B::Part(side < 0 ? "StrapL" : "StrapR", chest, B::Box({0.04f, 0.2f, 0.23f}), B::Paint(kOveralls),
                {0.075f * side, 0.08f, 0}, {0, 0, 0});
        B::Part(side < 0 ? "ButtonL" : "ButtonR", chest, B::Ball(0.018f), B::Paint(kHat, 0.6f),
                {0.07f * side, 0.045f, 0.13f});
    }
    Transform* neck = T(B::Bone("Neck", chest, {0, 0.15f, 0}));
    Transform* head = T(B::Bone("Head", neck, {0, 0.03f, 0}));
    B::Part("Face", head, B::Ball(0.2f, 2), B::Paint(kSkin), {0, 0.17f, 0});
    B::Part("Nose", head, B::Ball(0.05f), B::Paint(kCheek), {0, 0.145f, 0.2f});
    for (float side : {-1.f, 1.f}) {
        B::Part(side < 0 ? "EyeL" : "EyeR", head, B::Ball(0.032f), B::Paint(kDark, 0.8f),
                {0.07f * side, 0.195f, 0.19f}, Vec3(0.f), {0.85f, 1.25f, 0.55f});
        // The 0.01 shift is not multiplied by side, so both glints lie on the same side of their
        // eyes, as if from one light.
        B::Part(side < 0 ? "GlintL" : "GlintR", head, B::Ball(0.011f), B::Glow(Color(1.f), 1.f),
                {0.07f * side + 0.01f, 0.207f, 0.207f});
        B::Part(side < 0 ? "CheekL" : "CheekR", head, B::Ball(0.03f), B::Paint(kCheek),
                {0.125f * side, 0.13f, 0.15f}, Vec3(0.f), {1.f, 0.7f, 0.5f});
    }
    // Turned 90 degrees about Z so that the capsule, upright in the limbs, lies across the face.
    B::Part("Moustache", head, B::Capsule(0.032f, 0.17f, 6), B::Paint(beard), {0, 0.1f, 0.185f}, {0, 0, 90});
    B::Part("Hat", head, B::Ball(0.215f, 2), B::Paint(kHat, 0.5f), {0, 0.25f, -0.005f}, Vec3(0.f),
            {1.f, 0.66f, 1.04f});
    B::Part("Brim", head, B::Cylinder(0.235f, 0.028f, 14), B::Paint(kHat, 0.5f), {0, 0.24f, 0.02f},
            {-6, 0, 0});
    B::Part("Lamp", head, B::Cylinder(0.045f, 0.05f, 8), B::Paint(kDark), {0, 0.31f, 0.19f}, {80, 0, 0});
    B::Part("LampLight", head, B::Ball(0.036f), B::Glow({1.f, 0.97f, 0.75f, 1.f}, 1.f), {0, 0.313f, 0.215f});

    Transform* hand[2];
    // Index 0 is left and 1 is right; the pickaxe below relies on hand[1] being the right hand.
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.f : 1.f;
        const std::string sfx = i == 0 ? "L" : "R";
        Transform* arm = T(B::Bone(("Arm" + sfx).c_str(), chest, {0.185f * side, 0.09f, 0}));
        B::Part("Sleeve", arm, B::Ball(0.066f), B::Paint(shirt), Vec3(0.f));
        B::Part("UpperArm", arm, B::Capsule(0.053f, 0.16f), B::Paint(shirt), {0, -0.07f, 0});
        Transform* forearm = T(B::Bone(("Forearm" + sfx).c_str(), arm, {0, -0.14f, 0}));
        B::Part("Forearm", forearm, B::Capsule(0.048f, 0.14f), B::Paint(kSkin), {0, -0.06f, 0});
        hand[i] = T(B::Bone(("Hand" + sfx).c_str(), forearm, {0, -0.12f, 0}));
        B::Part("Glove", hand[i], B::Ball(0.058f), B::Paint(kGloves), {0, -0.03f, 0});

        Transform* leg = T(B::Bone(("Leg" + sfx).c_str(), hips, {0.085f * side, -0.03f, 0}));
        B::Part("Thigh", leg, B::Capsule(0.066f, 0.19f), B::Paint(kOveralls), {0, -0.08f, 0});
        Transform* shin = T(B::Bone(("Shin" + sfx).c_str(), leg, {0, -0.17f, 0}));
        B::Part("Shin", shin, B::Capsule(0.062f, 0.16f), B::Paint(kOveralls), {0, -0.07f, 0});
        Transform* foot = T(B::Bone(("Foot" + sfx).c_str(), shin, {0, -0.17f, 0}));
        B::Part("Boot", foot, B::RoundBox({0.125f, 0.09f, 0.19f}, 0.035f), B::Paint(kBoots),
                {0, 0.005f, 0.03f});
    }

    if (!caged) {
        // Held in the right fist, the handle continues the forearm; the pick
        // points back from the handle so it bites into the ground on the swing.
        Transform* pick = T(B::Point("Pickaxe", hand[1], {0, -0.03f, 0}, math::Euler(7.f, 0.f, 0.f)));
        // With its middle at -0.18 and a length of 0.5, the handle runs from 0.07 above the grip
        // to -0.43, just past the head at -0.42.
        B::Part("Handle", pick, B::Cylinder(0.02f, 0.5f, 6), B::Paint(kWood), {0, -0.18f, 0});
        B::Part("Collar", pick, B::RoundBox({0.055f, 0.065f, 0.065f}, 0.015f), B::Paint(kSteel, 0.6f),
                {0, -0.42f, 0});
        // Opposite turns about X make the two cones point away from each other, the spike to -Z
        // and the blade to +Z.
        B::Part("Spike", pick, B::Cone(0.032f, 0.19f, 6), B::Paint(kSteel, 0.6f), {0, -0.42f, -0.12f},
                {-90, 0, 0});
        B::Part("Blade", pick, B::Cone(0.03f, 0.12f, 6), B::Paint(kSteel, 0.6f), {0, -0.42f, 0.085f},
                {90, 0, 0}, {1.4f, 1.f, 0.6f});
        // Close to the spike's tip: centre -0.12 less half the length of 0.19 is -0.215. This is
        // the only place that sets it, so it stays null for a caged worker.
        w.sparklePoint = T(B::Point("SparklePoint", pick, {0, -0.42f, -0.21f}));
    }

    w.animator = w.model->AddComponent<Animator>(AnimatorController::Load(caged ? "CagedWorker" : "Worker"));
    return w;
}
