/*
 * Assembles a planet boss from bones and primitive parts: a body, face, arms and legs common to
 * the three looks, plus a crest chosen by the look. The look's value also indexes the palette and
 * the root's name. While the hands are built, each receives three muzzle points, the left for the
 * first volley and the right for the second. At the end the parts are baked into skinned meshes
 * and the model gets its Animator; the pointers handed back refer to objects that outlast the
 * bake.
 */
#include "levels/characters/BossModel.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "levels/characters/CharacterBuilder.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

using namespace engine;
using B = CharacterBuilder;

namespace {

Transform* T(GameObject* go) {
    return go->transform();
}

// Body colours the shell and limbs, belly also the fists, accent the brows, jaw, shoulders and
// feet. Glow is for emissive parts such as pupils, bracers and cannon mouths.
struct Palette {
    Color body, belly, accent, glow;
};
// Rows follow the order of Look, as do the names in Build. A new look needs an entry in both, or
// its value would index past the end.
const Palette kPalettes[] = {
    {{0.93f, 0.3f, 0.2f, 1.f}, {1.f, 0.72f, 0.4f, 1.f}, {0.45f, 0.12f, 0.1f, 1.f}, {1.f, 0.62f, 0.12f, 1.f}},
    {{0.42f, 0.78f, 0.26f, 1.f},
     {0.82f, 0.96f, 0.52f, 1.f},
     {0.58f, 0.26f, 0.82f, 1.f},
     {0.55f, 1.f, 0.3f, 1.f}},
    {{0.26f, 0.5f, 1.f, 1.f}, {0.72f, 0.86f, 1.f, 1.f}, {0.14f, 0.2f, 0.45f, 1.f}, {1.f, 0.95f, 0.3f, 1.f}},
};
const Color kWhite{0.98f, 0.97f, 0.92f, 1.f};
const Color kDark{0.1f, 0.07f, 0.12f, 1.f};

}  // namespace

BossModel BossModel::Build(Look look) {
    BuildScope scope;
    BossModel b;
    const Palette& pal = kPalettes[static_cast<int>(look)];
    static const char* kNames[] = {"Boss_Fire", "Boss_Poison", "Boss_Electric"};
    b.root = GameObject::Create(kNames[static_cast<int>(look)]);
    b.model = B::Bone("BossModel", T(b.root), Vec3(0.f));
    // The height comes from the leg chain: 1.55 - 0.8 - 0.35 - 0.32 puts the foot bone at 0.08,
    // the foot box is centred 0.02 above it and is 0.2 tall, so the soles rest at y = 0. Change
    // one of these and the boss floats or sinks.
    Transform* body = T(B::Bone("Body", T(b.model), {0, 1.55f, 0}));
    B::Part("Shell", body, B::Ball(0.95f, 2), B::Paint(pal.body, 0.3f), Vec3(0.f), Vec3(0.f),
            {1.05f, 0.95f, 0.95f});
    B::Part("Belly", body, B::Ball(0.7f, 2), B::Paint(pal.belly), {0, -0.22f, 0.42f}, Vec3(0.f),
            {1.f, 0.9f, 0.5f});

    // Angry eyes under a heavy brow.
    for (float side : {-1.f, 1.f}) {
        B::Part("Eye", body, B::Ball(0.19f, 2), B::Paint(kWhite, 0.6f), {0.3f * side, 0.3f, 0.76f}, Vec3(0.f),
                {1.f, 0.9f, 0.55f});
        // Pupils sit 0.02 nearer the middle and 0.03 lower than the eyeballs, so the stare
        // converges and points slightly down.
        B::Part("Pupil", body, B::Ball(0.09f, 1), B::Glow(pal.glow, 0.7f), {0.28f * side, 0.27f, 0.86f},
                Vec3(0.f), {1.f, 1.f, 0.5f});
        // The roll has the sign of the side, which drops both inner ends into a frown.
        B::Part("Brow", body, B::RoundBox({0.36f, 0.08f, 0.12f}, 0.03f), B::Paint(pal.accent),
                {0.3f * side, 0.5f, 0.78f}, {0, 0, 18.f * side});
        B::Part("Horn", body, B::Cone(0.13f, 0.45f, 6), B::Paint(kWhite, 0.4f), {0.55f * side, 0.72f, 0.1f},
                {-10, 0, -35.f * side});
    }
    for (int i = -2; i <= 2; ++i)
        B::Part("Fang", body, B::Cone(0.045f, 0.12f, 4), B::Paint(kWhite),
                {0.13f * static_cast<float>(i), -0.12f, 0.86f}, {180, 0, 0});
    Transform* jaw = T(B::Bone("Jaw", body, {0, -0.25f, 0.55f}));
    B::Part("Jaw", jaw, B::RoundBox({0.92f, 0.24f, 0.4f}, 0.1f), B::Paint(pal.accent), {0, -0.06f, 0.08f});
    // These teeth hang on the Jaw bone and point up, while the fangs above belong to Body and
    // point down, so the two rows part when the jaw moves.
    for (int i = -2; i <= 2; ++i)
        B::Part("Tooth", jaw, B::Cone(0.04f, 0.1f, 4), B::Paint(kWhite),
                {0.15f * static_cast<float>(i), 0.08f, 0.25f});

    switch (look) {
        case Look::Fire:
            for (int i = 0; i < 5; ++i) {
                const float x = 0.18f * static_cast<float>(i - 2);
                // The middle flame takes -1 where its distance would be 0, which lifts it clear of
                // the even slope: the heights run 0.32, 0.41, 0.59, 0.41, 0.32.
                const float h = 0.5f - 0.09f * static_cast<float>(i == 2 ? -1 : std::abs(i - 2));
                // Flames alternate between yellow and the palette's glow. The two differ in
                // emission, which the bake cannot carry in vertices, so they end up in separate
                // meshes.
                B::Part("Flame", body, B::Cone(0.13f, h, 6),
                        B::Glow(i % 2 ? Color{1.f, 0.85f, 0.25f, 1.f} : pal.glow, 1.f),
                        {x, 0.82f + h * 0.4f, -0.1f - 0.05f * static_cast<float>(std::abs(i - 2))},
                        {-15, 0, -12.f * static_cast<float>(i - 2)});
            }
            break;
        case Look::Poison:
            // A row down the back, from y = 0.7 to -0.44. The tilt grows from -50 to -104 degrees,
            // so the top spike points up and back and the lowest slightly downwards.
            for (int i = 0; i < 4; ++i)
                B::Part("Spike", body, B::Cone(0.14f, 0.4f, 5), B::Paint(pal.accent),
                        {0, 0.7f - 0.38f * static_cast<float>(i), -0.7f + 0.05f * static_cast<float>(i)},
                        {-50.f - 18.f * static_cast<float>(i), 0, 0});
            for (int i = 0; i < 6; ++i) {
                // Each bubble is 0.9 radians further round and 0.12 lower than the last, which
                // winds them down the body in a spiral; the radii cycle through 0.07, 0.09 and
                // 0.11.
                const float a = 0.9f * static_cast<float>(i);
                B::Part("Bubble", body, B::Ball(0.07f + 0.02f * static_cast<float>(i % 3)),
                        B::Glow(pal.glow, 0.6f),
                        {0.8f * std::sin(a + 1.2f), 0.35f - 0.12f * static_cast<float>(i),
                         0.45f * std::cos(a + 1.2f) - 0.1f});
            }
            break;
        case Look::Electric:
            for (float side : {-1.f, 1.f}) {
                B::Part("Coil", body, B::Cylinder(0.05f, 0.55f, 6), B::Paint(pal.accent),
                        {0.32f * side, 1.0f, -0.15f}, {0, 0, -12.f * side});
                for (int r = 0; r < 3; ++r)
                    B::Part("CoilRing", body, B::Ring(0.09f, 0.025f, 10), B::Glow(pal.glow, 0.9f),
                            {0.32f * side - 0.03f * side * static_cast<float>(r),
                             0.85f + 0.12f * static_cast<float>(r), -0.15f},
                            {0, 0, -12.f * side});
                // Leaning a coil of length 0.55 by 12 degrees brings its top to about x = 0.38, y
                // = 1.27, and the spark sits there. Moving or tilting the coil means moving this
                // too.
                B::Part("Spark", body, B::Ball(0.1f, 1), B::Glow(pal.glow, 1.f),
                        {0.38f * side, 1.3f, -0.15f});
            }
            B::Part("Bolt", body, B::RoundBox({0.6f, 0.12f, 0.1f}, 0.03f), B::Glow(pal.glow, 0.7f),
                    {0, -0.55f, 0.62f}, {0, 0, 18});
            break;
    }

    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.f : 1.f;
        const std::string sfx = i == 0 ? "L" : "R";
        Transform* arm = T(B::Bone(("Arm" + sfx).c_str(), body, {0.95f * side, 0.12f, 0}));
        B::Part("Shoulder", arm, B::Ball(0.32f, 1), B::Paint(pal.accent), Vec3(0.f));
        B::Part("UpperArm", arm, B::Capsule(0.2f, 0.6f), B::Paint(pal.body), {0, -0.25f, 0});
        Transform* fore = T(B::Bone(("Forearm" + sfx).c_str(), arm, {0, -0.5f, 0}));
        B::Part("Forearm", fore, B::Capsule(0.23f, 0.55f), B::Paint(pal.body), {0, -0.22f, 0});
        B::Part("Bracer", fore, B::Ring(0.23f, 0.06f, 12), B::Glow(pal.glow, 0.6f), {0, -0.34f, 0});
        Transform* hand = T(B::Bone(("Hand" + sfx).c_str(), fore, {0, -0.45f, 0}));
        B::Part("Fist", hand, B::Ball(0.28f, 1), B::Paint(pal.belly), {0, -0.12f, 0});
        B::Part("Cannon", hand, B::Cylinder(0.14f, 0.14f, 8), B::Paint(kDark), {0, -0.34f, 0});
        B::Part("CannonGlow", hand, B::Ball(0.1f, 1), B::Glow(pal.glow, 1.f), {0, -0.4f, 0});
        // Thrown fists point their -Y at the player; shots leave along it, fanned sideways.
        auto& poses = i == 0 ? b.firstProjectilePoses : b.secondProjectilePoses;
        const char* base = i == 0 ? "FirstProjectilePose_" : "SecondProjectilePose_";
        for (int k = 0; k < 3; ++k) {
            const float yaw = 18.f * static_cast<float>(k - 1);
            // The right factor acts first: yaw swings +Z sideways, then the quarter turn about
            // Right brings it down to -Y. A yaw of 18 ends at about (0.31, -0.95, 0). In the other
            // order the fan would vanish, since a turn about Up leaves -Y where it is.
            Quat q = math::AngleAxis(90.f, math::Right) * math::AngleAxis(yaw, math::Up);
            // The sideways offset has the same sign as the yaw, so the three shots spread apart
            // instead of crossing.
            poses[static_cast<size_t>(k)] = T(B::Point((base + std::to_string(k)).c_str(), hand,
                                                       {0.12f * static_cast<float>(k - 1), -0.45f, 0}, q));
        }

        Transform* leg = T(B::Bone(("Leg" + sfx).c_str(), body, {0.45f * side, -0.8f, 0}));
        B::Part("Thigh", leg, B::Capsule(0.24f, 0.5f), B::Paint(pal.body), {0, -0.15f, 0});
        Transform* shin = T(B::Bone(("Shin" + sfx).c_str(), leg, {0, -0.35f, 0}));
        B::Part("Shin", shin, B::Capsule(0.21f, 0.42f), B::Paint(pal.body), {0, -0.15f, 0});
        Transform* foot = T(B::Bone(("Foot" + sfx).c_str(), shin, {0, -0.32f, 0}));
        B::Part("Foot", foot, B::RoundBox({0.42f, 0.2f, 0.52f}, 0.08f), B::Paint(pal.accent),
                {0, 0.02f, 0.08f});
        // A quarter turn about x lays the cones along +Z, so the claws point forward from the toe.
        for (int t = -1; t <= 1; ++t)
            B::Part("Claw", foot, B::Cone(0.05f, 0.12f, 4), B::Paint(kWhite),
                    {0.12f * static_cast<float>(t), -0.02f, 0.36f}, {90, 0, 0});
    }

    // Has to follow the last part: anything added later would stay a renderer of its own, outside
    // the baked meshes.
    B::MergeRigidParts(b.model);
    // One controller serves all three looks. That fits because the crests add parts to Body but no
    // bones, so the bone tree is the same for each.
    b.animator = b.model->AddComponent<Animator>(AnimatorController::Load("Boss"));
    return b;
}
