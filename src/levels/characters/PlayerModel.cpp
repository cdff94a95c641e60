/*
 * Builds the whole player character in code: a tree of bones, primitive parts hung on them, three
 * steps of head, body and bag skins and, on the survivor level, five guns with aim and hand rigs.
 * The skeleton comes first, because the skins, the weapon mount and the constraints all hang on or
 * point at its bones. The skin, bag and weapon helpers return the top objects of what they build,
 * and Build stores these and switches them with SetActive, so changing a look later only means
 * toggling objects. The result is a PlayerModel of plain pointers into that tree.
 */
#include "levels/characters/PlayerModel.h"

#include "levels/characters/CharacterBuilder.h"
#include "platform/anim/AimConstraint.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Rig.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

using namespace engine;
using B = CharacterBuilder;

namespace {

// Skins, limbs and guns draw on the same few colours. Paint and Glow share materials per look, so
// reusing these with the same smoothness or strength adds no new material.
const Color kWhite{0.95f, 0.96f, 0.99f, 1.f};
const Color kOrange{1.f, 0.52f, 0.12f, 1.f};
const Color kBlue{0.22f, 0.5f, 0.98f, 1.f};
const Color kGold{1.f, 0.77f, 0.2f, 1.f};
const Color kDark{0.17f, 0.19f, 0.27f, 1.f};
const Color kBoot{0.3f, 0.33f, 0.45f, 1.f};
const Color kVisor{0.09f, 0.2f, 0.32f, 1.f};
const Color kEyes{0.55f, 1.f, 0.95f, 1.f};
const Color kRed{1.f, 0.28f, 0.3f, 1.f};

// Shorthand for handing a new object on as a parent or target. It dereferences its argument, so a
// null object must not be passed.
Transform* T(GameObject* go) {
    return go->transform();
}

// One skin step of the torso and pelvis (and shoulder pads on the top step).
std::vector<GameObject*> BodySkin(int step, Transform* chest, Transform* hips, Transform* armL,
                                  Transform* armR) {
    // Both tables are indexed by step without a check, so step must be 0 to 2. Their length is not
    // tied to kSkinSteps: raising that constant needs a new entry in each.
    static const Color kSuit[] = {kWhite, kBlue, kBlue};
    static const Color kTrim[] = {kOrange, kWhite, kGold};
    const Color suit = kSuit[step], trim = kTrim[step];
    // The pieces of one step follow different bones, so they cannot share one parent and are
    // returned as a list to be shown and hidden together.
    std::vector<GameObject*> out;
    GameObject* torso = B::Bone(("BodySkin_" + std::to_string(step)).c_str(), chest, Vec3(0.f));
    B::Part("Torso", T(torso), B::RoundBox({0.38f, 0.3f, 0.27f}, 0.1f), B::Paint(suit), {0, 0.03f, 0});
    // Slightly larger than the torso, 0.39 against 0.38 wide and 0.28 against 0.27 deep, so it
    // stands out by 0.005 on each side. At equal sizes the surfaces would coincide and flicker.
    B::Part("Stripe", T(torso), B::RoundBox({0.39f, 0.055f, 0.28f}, 0.025f), B::Paint(trim), {0, 0.08f, 0});
    if (step == 0) {
        B::Part("Badge", T(torso), B::Ball(0.035f), B::Paint(kOrange), {0.09f, 0.12f, 0.14f});
    } else {
        // The plate spans z 0.095 to 0.155 while the torso front is at 0.135, so it is sunk in and
        // shows 0.02 of relief. The core below reaches z 0.195 and stands out from the plate in
        // turn.
        B::Part("ChestPlate", T(torso), B::RoundBox({0.26f, 0.16f, 0.06f}, 0.025f),
                B::Paint(step == 1 ? kWhite : kGold, 0.5f), {0, 0.03f, 0.125f});
        B::Part("Core", T(torso), B::Ball(0.035f), B::Glow(step == 1 ? Color{0.4f, 0.9f, 1.f, 1.f} : kOrange),
                {0, 0.04f, 0.16f});
    }
    out.push_back(torso);
    // A separate object under the hips, so that the pelvis and belt stay with the legs when the
    // spine bends or the aim turns the chest.
    GameObject* pelvis = B::Bone(("BodySkin_" + std::to_string(step) + "_Hips").c_str(), hips, Vec3(0.f));
    B::Part("Pelvis", T(pelvis), B::RoundBox({0.32f, 0.15f, 0.23f}, 0.06f), B::Paint(suit), {0, -0.02f, 0});
    B::Part("Belt", T(pelvis), B::RoundBox({0.335f, 0.05f, 0.245f}, 0.02f),
            B::Paint(step == 0 ? kOrange : kDark), {0, 0.035f, 0});
    B::Part("Buckle", T(pelvis), B::RoundBox({0.07f, 0.05f, 0.03f}, 0.01f), B::Paint(kGold, 0.6f),
            {0, 0.035f, 0.122f});
    out.push_back(pelvis);
    if (step == 2) {
        // The first entry names std::pair so that the element type can be deduced; the second is
        // then converted to it. The sign is -1 for left and mirrors the offsets and angles.
        for (auto [arm, side] : {std::pair{armL, -1.f}, {armR, 1.f}}) {
            GameObject* pad = B::Bone(side < 0 ? "BodySkin_2_PadL" : "BodySkin_2_PadR", arm, Vec3(0.f));
            // The roll is -20 degrees on the right and +20 on the left, which tips the outer edge
            // of each pad downwards. The Y scale of 0.75 flattens the ball.
            B::Part("Pad", T(pad), B::Ball(0.11f), B::Paint(kGold, 0.5f), {0.01f * side, 0.02f, 0},
                    Vec3(0.f, 0.f, -20.f * side), {1.f, 0.75f, 1.f});
            out.push_back(pad);
        }
    }
    return out;
}

// Steps add up: 0 is helmet and ears, 1 adds the stripe and an antenna, 2 adds the crest and a
// second antenna. Everything follows the head, so one object is enough. The visor and eyes are
// built in Build instead and stay the same under every step.
GameObject* HeadSkin(int step, Transform* head) {
    GameObject* skin = B::Bone(("HeadSkin_" + std::to_string(step)).c_str(), head, Vec3(0.f));
    Transform* s = T(skin);
    B::Part("Helmet", s, B::Ball(0.27f, 2), B::Paint(kWhite, 0.45f), {0, 0.22f, 0});
    const Color ear = step == 0 ? kOrange : (step == 1 ? kBlue : kGold);
    for (float side : {-1.f, 1.f}) {
        // Cylinders are long in Y, so the 90 degree roll lays them across the head. Each spans
        // 0.232 to 0.292 sideways against a helmet radius of 0.27, leaving the inner end buried.
        B::Part(side < 0 ? "EarL" : "EarR", s, B::Cylinder(step == 2 ? 0.085f : 0.07f, 0.06f), B::Paint(ear),
                {0.262f * side, 0.21f, -0.01f}, {0, 0, 90});
    }
    if (step >= 1) {
        B::Part("Stripe", s, B::Ring(0.25f, 0.025f, 20), B::Paint(ear), {0, 0.22f, -0.03f}, {0, 0, 90});
        B::Part("Antenna", s, B::Cylinder(0.012f, 0.17f, 6), B::Paint(kDark), {0.15f, 0.49f, -0.05f},
                {0, 0, -15});
        // Placed by hand at the rod's upper end: half of 0.17 leaning 15 degrees from (0.15, 0.49)
        // ends at about (0.172, 0.572). Moving, tilting or lengthening the rod means moving this
        // too.
        B::Part("AntennaTip", s, B::Ball(0.035f), B::Glow(kRed), {0.172f, 0.575f, -0.05f});
    }
    if (step == 2) {
        B::Part("Crest", s, B::RoundBox({0.055f, 0.12f, 0.27f}, 0.02f), B::Paint(kGold, 0.6f),
                {0, 0.49f, -0.03f});
        B::Part("Antenna2", s, B::Cylinder(0.012f, 0.17f, 6), B::Paint(kDark), {-0.15f, 0.49f, -0.05f},
                {0, 0, 15});
        B::Part("AntennaTip2", s, B::Ball(0.035f), B::Glow(kRed), {-0.172f, 0.575f, -0.05f});
    }
    return skin;
}

// A back pack; `flames` receives the nozzle points.
GameObject* Bag(const std::string& name, int step, Transform* parent, std::vector<Transform*>* flames) {
    // Used for both the worn bag and the flight bag, so parts are placed relative to the mount,
    // with the back of the character towards -Z.
    GameObject* bag = B::Bone(name.c_str(), parent, Vec3(0.f));
    Transform* b = T(bag);
    auto nozzle = [&](const char* n, Vec3 at, float r) {
        B::Part(n, b, B::Cone(r, 0.07f), B::Paint(kDark), at, {180, 0, 0});
        // The flame point hangs on the bag rather than on the cone, so it does not inherit the
        // cone's half turn. For the step 0 nozzle at y -0.17 the cone ends at -0.205 and the point
        // sits just below, at -0.22.
        GameObject* p = B::Point(std::string(n).append("_Flame").c_str(), b, at - Vec3(0, 0.05f, 0));
        // Step 0 yields one point, the other steps two, left before right. With a null list the
        // points are still created but not recorded.
        if (flames) flames->push_back(T(p));
    };
    switch (step) {
        case 0:
            B::Part("Pack", b, B::RoundBox({0.25f, 0.27f, 0.13f}, 0.05f), B::Paint(kOrange), {0, 0, -0.05f});
            B::Part("Lid", b, B::RoundBox({0.2f, 0.06f, 0.14f}, 0.02f), B::Paint(kWhite), {0, 0.12f, -0.05f});
            nozzle("Nozzle", {0, -0.17f, -0.06f}, 0.05f);
            break;
        case 1:
            B::Part("Frame", b, B::RoundBox({0.2f, 0.22f, 0.06f}, 0.02f), B::Paint(kDark), {0, 0, -0.02f});
            for (float side : {-1.f, 1.f}) {
                B::Part(side < 0 ? "TankL" : "TankR", b, B::Capsule(0.068f, 0.3f), B::Paint(kWhite, 0.4f),
                        {0.075f * side, 0.01f, -0.08f});
                B::Part(side < 0 ? "BandL" : "BandR", b, B::Ring(0.07f, 0.015f, 12), B::Paint(kBlue),
                        {0.075f * side, 0.05f, -0.08f});
                nozzle(side < 0 ? "NozzleL" : "NozzleR", {0.075f * side, -0.175f, -0.08f}, 0.045f);
            }
            break;
        // Handles step 2, and would also take any other value.
        default:
            B::Part("Pack", b, B::RoundBox({0.26f, 0.24f, 0.11f}, 0.04f), B::Paint(kBlue), {0, 0, -0.04f});
            for (float side : {-1.f, 1.f}) {
                B::Part(side < 0 ? "RocketL" : "RocketR", b, B::Capsule(0.075f, 0.36f),
                        B::Paint(kWhite, 0.4f), {0.1f * side, 0.02f, -0.1f});
                B::Part(side < 0 ? "NoseL" : "NoseR", b, B::Cone(0.072f, 0.1f), B::Paint(kGold, 0.5f),
                        {0.1f * side, 0.21f, -0.1f});
                // Centred on the rocket's outer side, 0.1 + 0.075 = 0.175. The roll follows the
                // side, so the lower ends splay outwards on both fins.
                B::Part(side < 0 ? "FinL" : "FinR", b, B::Box({0.012f, 0.12f, 0.1f}), B::Paint(kRed),
                        {0.175f * side, -0.1f, -0.1f}, {0, 0, 25 * side});
                nozzle(side < 0 ? "NozzleL" : "NozzleR", {0.1f * side, -0.19f, -0.1f}, 0.055f);
            }
            break;
    }
    return bag;
}

// Weapons are modelled with the barrel along +Z and the top along +Y, the grip at the origin.
GameObject* Weapon(int type, Transform* mount, Transform*& muzzle) {
    // The name lookup needs type to be 0 to 4; the default branch of the switch does not make
    // larger values valid. Each branch sets `muzzle`, so the caller gets a point for every gun.
    GameObject* w = B::Bone(PlayerModel::kWeaponNames[type], mount, Vec3(0.f));
    Transform* g = T(w);
    auto grip = [&](const Color& c) {
        B::Part("Grip", g, B::RoundBox({0.045f, 0.11f, 0.06f}, 0.015f), B::Paint(c), {0, -0.03f, 0},
                {15, 0, 0});
    };
    // Turns the long Y axis of cylinders, and the axis of rings, onto +Z, so both line up with the
    // barrel.
    auto barrelX = Vec3(90.f, 0.f, 0.f);
    switch (type) {
        case 0: {  // STAR_BLASTER
            const Color teal{0.15f, 0.78f, 0.82f, 1.f};
            grip(kDark);
            B::Part("Body", g, B::RoundBox({0.075f, 0.085f, 0.21f}, 0.025f), B::Paint(teal, 0.5f),
                    {0, 0.045f, 0.07f});
            B::Part("Barrel", g, B::Cylinder(0.024f, 0.1f, 8), B::Paint(kWhite), {0, 0.05f, 0.2f}, barrelX);
            B::Part("Tip", g, B::Ball(0.032f), B::Glow(kGold), {0, 0.05f, 0.255f});
            B::Part("Fin", g, B::Cone(0.03f, 0.07f, 5), B::Paint(kGold), {0, 0.11f, 0.04f});
            // Just ahead of the foremost part, so that shots start outside the gun: the tip ends
            // at 0.255 + 0.032 = 0.287 and the point is at 0.29. The other guns keep the same
            // rule, so a longer barrel needs its muzzle moved too.
            muzzle = T(B::Point("Muzzle", g, {0, 0.05f, 0.29f}));
            break;
        }
        case 1: {  // NEBULA_CANNON
            const Color purple{0.58f, 0.32f, 0.95f, 1.f};
            grip(kDark);
            B::Part("Body", g, B::RoundBox({0.095f, 0.105f, 0.26f}, 0.03f), B::Paint(purple, 0.5f),
                    {0, 0.05f, 0.09f});
            B::Part("Barrel", g, B::Cylinder(0.036f, 0.14f, 10), B::Paint(kDark), {0, 0.05f, 0.25f}, barrelX);
            for (float z : {0.2f, 0.26f})
                B::Part("Coil", g, B::Ring(0.052f, 0.014f, 12), B::Glow({1.f, 0.45f, 0.85f, 1.f}),
                        {0, 0.05f, z}, barrelX);
            muzzle = T(B::Point("Muzzle", g, {0, 0.05f, 0.33f}));
            break;
        }
        case 2: {  // QUANTUM_DISRUPTOR
            const Color green{0.2f, 0.6f, 0.38f, 1.f};
            grip(kDark);
            B::Part("Body", g, B::RoundBox({0.085f, 0.095f, 0.46f}, 0.03f), B::Paint(green, 0.45f),
                    {0, 0.045f, 0.12f});
            B::Part("Stock", g, B::RoundBox({0.06f, 0.09f, 0.12f}, 0.02f), B::Paint(kDark),
                    {0, 0.03f, -0.14f});
            // The body ends at z 0.35, so all three coils wrap the body and not the barrel. Their
            // radius of 0.052 clears its half height of 0.0475.
            for (float z : {0.14f, 0.22f, 0.3f})
                B::Part("Coil", g, B::Ring(0.052f, 0.013f, 12), B::Glow({0.5f, 1.f, 0.5f, 1.f}),
                        {0, 0.045f, z}, barrelX);
            B::Part("Barrel", g, B::Cylinder(0.025f, 0.16f, 8), B::Paint(kWhite, 0.6f), {0, 0.045f, 0.42f},
                    barrelX);
            muzzle = T(B::Point("Muzzle", g, {0, 0.045f, 0.51f}));
            break;
        }
        case 3: {  // PULSAR_DESTABILIZER
            grip(kDark);
            B::Part("Body", g, B::RoundBox({0.1f, 0.1f, 0.4f}, 0.035f), B::Paint(kBlue, 0.5f),
                    {0, 0.045f, 0.1f});
            B::Part("Dish", g, B::Cylinder(0.1f, 0.035f, 12), B::Paint(kWhite, 0.5f), {0, 0.045f, 0.33f},
                    barrelX);
            B::Part("Emitter", g, B::Ball(0.045f), B::Glow({0.45f, 0.9f, 1.f, 1.f}), {0, 0.045f, 0.36f});
            B::Part("Fin", g, B::Box({0.015f, 0.07f, 0.16f}), B::Paint(kGold), {0, 0.12f, 0.05f});
            muzzle = T(B::Point("Muzzle", g, {0, 0.045f, 0.41f}));
            break;
        }
        // Type 4, the last entry of kWeaponNames.
        default: {  // ANTIMATTER_ANNIHILATOR
            grip(kDark);
            B::Part("Body", g, B::RoundBox({0.13f, 0.13f, 0.46f}, 0.04f),
                    B::Paint({0.9f, 0.22f, 0.28f, 1.f}, 0.45f), {0, 0.05f, 0.11f});
            B::Part("Core", g, B::Ball(0.068f), B::Glow({1.f, 0.35f, 0.95f, 1.f}, 1.f), {0, 0.13f, 0.06f});
            B::Part("Barrel", g, B::Cylinder(0.05f, 0.16f, 10), B::Paint(kDark), {0, 0.05f, 0.41f}, barrelX);
            B::Part("MuzzleRing", g, B::Ring(0.056f, 0.02f, 12), B::Glow({1.f, 0.4f, 0.9f, 1.f}),
                    {0, 0.05f, 0.49f}, barrelX);
            muzzle = T(B::Point("Muzzle", g, {0, 0.05f, 0.52f}));
            break;
        }
    }
    return w;
}

}  // namespace

// Fields of the other level stay null or empty: the base level gets no weapons, rigs, target or
// rope point, and the survivor level no flight bags. Callers must check the level or the pointer
// before using them.
PlayerModel PlayerModel::Build(Level level) {
    // Named so that it lives until Build returns and spans every object and component made below;
    // an unnamed temporary would end at once.
    BuildScope scope;
    PlayerModel p;
    const bool survivor = level == Level::Survivor;
    p.root = GameObject::Create("Player");
    p.model = B::Bone("PlayerModel", T(p.root), Vec3(0.f));
    p.mesh = T(B::Bone("PlayerMesh", T(p.model), Vec3(0.f)));
    // Hovering and leaning each have a transform of their own, so one can be set without
    // overwriting the other.
    p.stepLean = T(B::Bone("StepLean", p.mesh, Vec3(0.f)));

    // The hip height matches the leg chain: 0.42 - 0.03 - 0.17 - 0.16 puts the foot bone at 0.06,
    // and the sole ends 0.065 lower, about at the root's origin. Changing a leg length means
    // changing this height as well.
    Transform* hips = T(B::Bone("Hips", p.stepLean, {0, 0.42f, 0}));
    Transform* spine = T(B::Bone("Spine", hips, {0, 0.06f, 0}));
    Transform* chest = T(B::Bone("Chest", spine, {0, 0.13f, 0}));
    Transform* neck = T(B::Bone("Neck", chest, {0, 0.17f, 0}));
    Transform* head = T(B::Bone("Head", neck, {0, 0.03f, 0}));
    B::Part("Collar", neck, B::Ring(0.105f, 0.04f, 14), B::Paint(kDark), {0, -0.005f, 0});

    // Face: a dark visor with two friendly glowing eyes.
    B::Part("Visor", head, B::Ball(0.215f, 2), B::Paint(kVisor, 0.9f), {0, 0.215f, 0.15f}, Vec3(0.f),
            {1.f, 0.78f, 0.62f});
    // The visor surface here is at about z 0.275, so eyes centred at 0.278 and flattened to half
    // depth are partly sunk into it and show as shallow domes.
    for (float side : {-1.f, 1.f}) {
        B::Part(side < 0 ? "EyeL" : "EyeR", head, B::Ball(0.036f), B::Glow(kEyes, 1.f),
                {0.072f * side, 0.225f, 0.278f}, Vec3(0.f), {0.9f, 1.35f, 0.5f});
    }
    B::Part("Glint", head, B::Ball(0.024f), B::Glow(Color(1.f), 1.f), {0.115f, 0.29f, 0.262f});

    Transform* arm[2];
    Transform* hand[2];
    Transform* forearm[2];
    for (int i = 0; i < 2; ++i) {
        // Index 0 is left and 1 is right in all three arrays; the rig setup further down relies on
        // this to pick the gun arm.
        const float side = i == 0 ? -1.f : 1.f;
        const char* sfx = i == 0 ? "L" : "R";
        arm[i] = T(B::Bone((std::string("Arm") + sfx).c_str(), chest, {0.225f * side, 0.11f, 0}));
        // The ball sits on the pivot itself, so it fills the joint however the arm turns. The
        // elbow does the same for the forearm.
        B::Part("Shoulder", arm[i], B::Ball(0.09f), B::Paint(kWhite), Vec3(0.f));
        B::Part("UpperArm", arm[i], B::Capsule(0.07f, 0.2f), B::Paint(kWhite), {0, -0.08f, 0});
        forearm[i] = T(B::Bone((std::string("Forearm") + sfx).c_str(), arm[i], {0, -0.17f, 0}));
        B::Part("Elbow", forearm[i], B::Ball(0.068f), B::Paint(kWhite), Vec3(0.f));
        B::Part("Forearm", forearm[i], B::Capsule(0.066f, 0.17f), B::Paint(kWhite), {0, -0.07f, 0});
        B::Part("Cuff", forearm[i], B::Ring(0.068f, 0.025f, 12), B::Paint(kOrange), {0, -0.13f, 0});
        hand[i] = T(B::Bone((std::string("Hand") + sfx).c_str(), forearm[i], {0, -0.16f, 0}));
        B::Part("Glove", hand[i], B::Ball(0.078f), B::Paint(kOrange), {0, -0.04f, 0}, Vec3(0.f),
                {1.f, 1.1f, 0.9f});
        // The sign is reversed to put the thumb on the inner side of each hand.
        B::Part("Thumb", hand[i], B::Ball(0.032f), B::Paint(kOrange), {-0.04f * side, -0.025f, 0.055f});

        Transform* leg = T(B::Bone((std::string("Leg") + sfx).c_str(), hips, {0.095f * side, -0.03f, 0}));
        B::Part("Thigh", leg, B::Capsule(0.085f, 0.2f), B::Paint(kWhite), {0, -0.08f, 0});
        Transform* shin = T(B::Bone((std::string("Shin") + sfx).c_str(), leg, {0, -0.17f, 0}));
        B::Part("Shin", shin, B::Capsule(0.08f, 0.18f), B::Paint(kWhite), {0, -0.07f, 0});
        B::Part("KneePad", shin, B::Ball(0.06f), B::Paint(kOrange), {0, 0, 0.055f});
        Transform* foot = T(B::Bone((std::string("Foot") + sfx).c_str(), shin, {0, -0.16f, 0}));
        B::Part("Boot", foot, B::RoundBox({0.15f, 0.1f, 0.23f}, 0.04f), B::Paint(kBoot), {0, -0.01f, 0.035f});
        B::Part("Sole", foot, B::Box({0.155f, 0.022f, 0.235f}), B::Paint(kDark), {0, -0.054f, 0.035f});
    }

    // Every step is built up front. Each head entry holds one object; body entries hold two, or
    // four at step 2 with its shoulder pads.
    for (int s = 0; s < kSkinSteps; ++s) {
        p.headSkins[static_cast<size_t>(s)].push_back(HeadSkin(s, head));
        p.bodySkins[static_cast<size_t>(s)] = BodySkin(s, chest, hips, arm[0], arm[1]);
    }
    // The offset of -0.135 is half the torso's depth of 0.27, so the bag's origin lies on the back
    // surface.
    Transform* bagMount = T(B::Bone("BagMount", chest, {0, 0.03f, -0.135f}));
    for (int s = 0; s < kSkinSteps; ++s)
        p.bagSkins[static_cast<size_t>(s)].push_back(
            Bag("BagSkin_" + std::to_string(s), s, bagMount, &p.bagFlamePoints[static_cast<size_t>(s)]));
    if (!survivor) {
        // Starts at the same place as BagMount but is a bone of its own, so it can bob without
        // moving the worn bag. No list is passed for flames, so bagFlamePoints holds only points
        // of the worn bags.
        p.flightBag = T(B::Bone("FlightBag", chest, {0, 0.03f, -0.135f}));
        for (int s = 0; s < kSkinSteps; ++s)
            p.flightBags[static_cast<size_t>(s)] =
                Bag("FlightBag_" + std::to_string(s), s, p.flightBag, nullptr);
    }
    // Starts at 1 because step 0 is the look shown at first.
    for (int s = 1; s < kSkinSteps; ++s) {
        for (GameObject* o : p.headSkins[static_cast<size_t>(s)]) o->SetActive(false);
        for (GameObject* o : p.bodySkins[static_cast<size_t>(s)]) o->SetActive(false);
    }
    for (int s = 0; s < kSkinSteps; ++s) {
        for (GameObject* o : p.bagSkins[static_cast<size_t>(s)]) o->SetActive(survivor && s == 0);
        // The entries are null on the survivor level, hence the test.
        if (p.flightBags[static_cast<size_t>(s)]) p.flightBags[static_cast<size_t>(s)]->SetActive(s == 0);
    }

    if (survivor) {
        // The gun sits in the right fist: its +Z along the hand's -Y, its top along the hand's +Z.
        const Quat mountTurn = math::Euler(90.f, 0.f, 0.f);
        // This offset and the one of GunHandTarget belong together. Seen from GunHold, the turned
        // hand carries the mount by (0, 0.01, 0.045), and the target's (0, -0.01, -0.045) cancels
        // that exactly. Changing one alone shifts the gun off GunHold.
        Transform* mount = T(B::Point("WeaponMount", hand[1], {0, -0.045f, 0.01f}, mountTurn));
        for (int w = 0; w < kWeaponCount; ++w) {
            // The muzzle slot is passed by reference and filled by Weapon, so weapons and muzzles
            // share one index.
            p.weapons[static_cast<size_t>(w)] = Weapon(w, mount, p.muzzles[static_cast<size_t>(w)]);
            p.weapons[static_cast<size_t>(w)]->SetActive(w == 0);
        }
        // The left wrist goes to the foregrip of the two-handed guns, turned like the right hand.
        Transform* grip =
            T(B::Point("SecondHandGrip", mount, {-0.05f, -0.045f, 0.07f}, glm::inverse(mountTurn)));

        // Where the gun is held is animated (GunHold, +Z along the barrel, in the
        // chest's space); the right hand is put there by IK, and the aim turns the
        // chest so that the barrel line from GunHold meets the target.
        Transform* gunHold = T(B::Point("GunHold", chest, {0.2f, -0.14f, 0.14f}));
        // Puts the weapon mount, and so the gun's grip, exactly on GunHold.
        Transform* handTarget =
            T(B::Point("GunHandTarget", gunHold, {0, -0.01f, -0.045f}, glm::inverse(mountTurn)));
        // With the gun's grip on GunHold, this point lies close to the barrel line of all five
        // guns, whose barrels sit 0.045 to 0.05 above the grip.
        Transform* aimPoint = T(B::Point("AimPoint", gunHold, {0, 0.048f, 0.3f}));
        // A two-bone chain can swivel freely about the line from shoulder to hand. The hints
        // settle that by drawing the elbows outwards, down and slightly back.
        Transform* hintL = T(B::Point("ElbowHintL", chest, {-0.45f, -0.3f, -0.1f}));
        Transform* hintR = T(B::Point("ElbowHintR", chest, {0.5f, -0.3f, -0.1f}));

        // Hangs on the model and not below the chest: the chest is turned towards it, and a target
        // that moved along with that turn could never be reached.
        p.targetDirection = T(B::Point("TargetDirection", T(p.model), {0, 0.8f, 2.5f}));
        GameObject* aimRig = B::Bone("AimRig", T(p.model), Vec3(0.f));
        p.aimRig = aimRig->AddComponent<Rig>();
        p.aimRig->weight = 0.f;
        auto* aimChest = B::Bone("AimChest", T(aimRig), Vec3(0.f))->AddComponent<AimConstraint>();
        aimChest->bone = chest;
        aimChest->target = p.targetDirection;
        // Aims from the gun rather than from the chest's own origin. The gun is held 0.2 to the
        // right, so pointing the chest itself at the target would send the barrel line past it.
        aimChest->aimSource = aimPoint;
        aimChest->maxAngle = 60.f;
        auto* aimHead = B::Bone("AimHead", T(aimRig), Vec3(0.f))->AddComponent<AimConstraint>();
        aimHead->bone = head;
        aimHead->target = p.targetDirection;
        // The head is below the chest and already carries its turn, so it only needs part of the
        // remaining correction and a smaller limit.
        aimHead->weight = 0.7f;
        aimHead->maxAngle = 45.f;

        // A rig apart from the aim, so the hand can stay on the gun while the aim weight is 0. Its
        // targets move with the chest, so the arms have to be solved after the chest is aimed or
        // the hands would lag behind.
        GameObject* handRig = B::Bone("HandRig", T(p.model), Vec3(0.f));
        p.handRig = handRig->AddComponent<Rig>();
        auto* gunHand = B::Bone("GunHandIK", T(handRig), Vec3(0.f))->AddComponent<TwoBoneIKConstraint>();
        gunHand->root = arm[1];
        gunHand->mid = forearm[1];
        gunHand->tip = hand[1];
        // Within reach at rest: the arm measures 0.17 + 0.16 = 0.33 and the target is about 0.28
        // from the shoulder, so the elbow stays bent. Moving GunHold much further out would
        // stretch the arm straight and leave the hand short.
        gunHand->target = handTarget;
        gunHand->hint = hintR;
        p.secondHandIK = B::Bone("SecondHandIK", T(handRig), Vec3(0.f))->AddComponent<TwoBoneIKConstraint>();
        p.secondHandIK->root = arm[0];
        p.secondHandIK->mid = forearm[0];
        p.secondHandIK->tip = hand[0];
        // The foregrip hangs on the weapon mount and so on the right hand. The gun hand has to be
        // solved first for the left hand to meet it.
        p.secondHandIK->target = grip;
        p.secondHandIK->hint = hintL;
        p.secondHandIK->weight = 0.f;
        // Behind the belt, whose back is at about z -0.12, so the cable starts clear of the body.
        p.ropePoint = T(B::Point("RopePoint", hips, {0, 0.05f, -0.16f}));
    }

    // Added once the tree is complete, so the bones its clips move already exist. It sits on the
    // model, which leaves the root free for movement.
    p.animator =
        p.model->AddComponent<Animator>(AnimatorController::Load(survivor ? "PlayerSurvivor" : "PlayerBase"));
    return p;
}
