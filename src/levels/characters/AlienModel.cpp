/*
 * Builds one alien as a tree of bones with primitive parts hung on them, bakes the parts into
 * skinned meshes and puts the kind's animator controller on the model. A number from 1 to kNumbers
 * maps to an attack kind and a look index: the kind selects proportions, spikes, horns and
 * antennae from the AlienLooks data, the index selects skin colour and eye count. The whole tree
 * has to stand before MergeRigidParts runs. The returned struct holds plain pointers into that
 * tree, and weapon and projectilePos stay null for kinds that do not use them.
 */
#include "levels/characters/AlienModel.h"

#include <cmath>
#include <string>

#include "core/DataAssets.h"
#include "levels/characters/AlienLooks.h"
#include "levels/characters/CharacterBuilder.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

using namespace engine;
using B = CharacterBuilder;

namespace {

Transform* T(GameObject* go) {
    return go->transform();
}

// Build picks an entry by look modulo 8, so the length of this table and that 8 must change
// together.
const Color kSkins[] = {
    {0.45f, 0.86f, 0.32f, 1.f},  // green
    {0.62f, 0.38f, 0.95f, 1.f},  // purple
    {1.f, 0.46f, 0.72f, 1.f},    // pink
    {0.25f, 0.8f, 0.92f, 1.f},   // cyan
    {1.f, 0.62f, 0.22f, 1.f},    // orange
    {0.8f, 0.9f, 0.25f, 1.f},    // lime
    {0.35f, 0.52f, 1.f, 1.f},    // blue
    {0.95f, 0.3f, 0.45f, 1.f},   // raspberry
};
const Color kDark{0.1f, 0.08f, 0.16f, 1.f};
const Color kWhite{0.98f, 0.98f, 1.f, 1.f};

// Expects a part with a MeshRenderer, as B::Part makes them. The flag is among the things parts
// are grouped by when baked, so a part without a shadow goes into another mesh than an otherwise
// equal one that casts.
void NoShadow(GameObject* part) {
    part->GetComponent<MeshRenderer>()->castShadows = false;
}

// Mixes towards white: t = 0 keeps the colour, t = 1 gives white, and alpha becomes 1. With t =
// 0.45 a channel of 0.45 rises to 0.45 + 0.55 * 0.45 = 0.6975.
Color Lighter(const Color& c, float t) {
    return Color(glm::mix(Vec3(c), Vec3(1.f), t), 1.f);
}
// Scales all three channels alike, which keeps the hue: t = 0.3 leaves 70% of each. Alpha becomes
// 1.
Color Darker(const Color& c, float t) {
    return Color(Vec3(c) * (1.f - t), 1.f);
}

// These strings have to equal the kind values in the looks data, because AlienLooks::Of compares
// them exactly and answers a mismatch with default proportions instead of an error.
const char* NameOf(AlienModel::Kind k) {
    switch (k) {
        case AlienModel::Kind::Melee:
            return "Melee";
        case AlienModel::Kind::MeleeWeapon:
            return "MeleeWeapon";
        case AlienModel::Kind::Ranged:
            return "Ranged";
        case AlienModel::Kind::Passive:
            return "Passive";
    }
    // Reached only by a value that is none of the enumerators. Without a default label the
    // compiler can still warn when a new Kind is left out of the switch.
    return "Passive";
}

const char* ControllerOf(AlienModel::Kind k) {
    switch (k) {
        case AlienModel::Kind::Melee:
            return "Alien_Melee";
        case AlienModel::Kind::MeleeWeapon:
            return "Alien_MeleeWeapon";
        case AlienModel::Kind::Ranged:
            return "Alien_Ranged";
        case AlienModel::Kind::Passive:
            return "Alien_Passive";
    }
    return "Alien_Passive";
}

}  // namespace

const AlienLooks& AlienLooks::Get() {
    return *DataAssets::Get<AlienLooks>("AlienLooks");
}

// If a kind is listed twice, the first entry wins. The result refers into the kinds vector, so it
// holds only as long as that vector is left alone.
const AlienKindLook& AlienLooks::Of(std::string_view kind) const {
    for (const AlienKindLook& k : kinds)
        if (k.kind == kind) return k;
    // Static so that the returned reference outlives the call; one default record serves all
    // unknown kinds.
    static const AlienKindLook kPlain;
    return kPlain;
}

// Numbers start at 1 and the table at 0: n = 4 reads kKinds[3], Melee. The order of the entries
// therefore fixes which numbered alien has which kind.
AlienModel::Kind AlienModel::KindOfNumber(int n) {
    static constexpr Kind kKinds[kNumbers] = {Kind::MeleeWeapon, Kind::Ranged,  Kind::Passive, Kind::Melee,
                                              Kind::Ranged,      Kind::Melee,   Kind::Melee,   Kind::Ranged,
                                              Kind::Melee,       Kind::Passive, Kind::Ranged,  Kind::Melee,
                                              Kind::MeleeWeapon, Kind::Passive, Kind::Passive};
    if (n < 1 || n > kNumbers) return Kind::Passive;
    return kKinds[n - 1];
}

// Paint hands out cached materials, so repeated calls return the same object, and changing a
// property on it would show on everything that wears it.
std::shared_ptr<Material> AlienModel::DeadMaterial() {
    return B::Paint(Color(0.16f, 0.14f, 0.2f, 1.f));
}

// Number 10 gives kKinds[9], Passive, with look 9: skin 9 % 8 = 1, purple, and 9 % 3 + 1 = 1 eye.
// As 8 and 3 share no factor, a pairing of skin and eye count comes back only after 24 looks, so
// the 15 numbers all differ.
AlienModel AlienModel::BuildNumber(int n) {
    return Build(KindOfNumber(n), n - 1);
}

AlienModel AlienModel::Build(Kind kind, int look) {
    BuildScope scope;
    AlienModel a;
    // A negative look is folded onto its positive twin, so -3 builds the same colours and eyes as
    // 3, and the remainders below cannot turn negative and index outside kSkins.
    const unsigned L = static_cast<unsigned>(look < 0 ? -look : look);
    const Color skin = kSkins[L % 8];
    const Color belly = Lighter(skin, 0.45f);
    const Color deep = Darker(skin, 0.3f);
    // Colour and eyes vary per alien; the outline belongs to the attack kind.
    const int eyes = static_cast<int>(L % 3) + 1;
    const AlienKindLook& cue = AlienLooks::Get().Of(NameOf(kind));
    const bool hostile = kind != Kind::Passive;
    const float size = cue.size;

    a.root = GameObject::Create("Alien");
    a.model = B::Bone("AlienModel", T(a.root), Vec3(0.f));
    // The game scales the model itself (spawning, lunges), so size lives one level down.
    Transform* sized = T(B::Bone("Size", T(a.model), Vec3(0.f)));
    // Body and everything under it hang below this bone, so the offsets that follow are in
    // unscaled units and the size multiplies them all at once.
    sized->SetLocalScale(Vec3(size));
    a.body = T(B::Bone("Body", sized, {0, 0.62f, 0}));
    // The shell is stretched by sh. Many offsets below are multiplied by the same components so
    // that features stay on the skin when the proportions in the data change.
    const Vec3 sh(cue.bodyWidth, cue.bodyHeight, cue.bodyDepth);
    B::Part("Shell", a.body, B::Ball(0.42f, 2), B::Paint(skin, 0.35f), Vec3(0.f), Vec3(0.f), sh);
    B::Part("Belly", a.body, B::Ball(0.3f, 1), B::Paint(belly), {0, -0.1f * sh.y, 0.2f * sh.z}, Vec3(0.f),
            {sh.x, 0.9f * sh.y, 0.55f});
    for (int i = 0; i < 3; ++i) {
        // Angles of 0.9, 2.5 and 4.1 radians put two spots on the +x side and one on the other.
        // Depth is -0.15 plus at most 0.12, so all three stay behind the body's centre, clear of
        // the face.
        const float ang = 0.9f + 1.6f * static_cast<float>(i);
        B::Part("Spot", a.body, B::Ball(0.05f), B::Paint(Lighter(skin, 0.25f)),
                {0.38f * sh.x * std::sin(ang), 0.12f + 0.1f * static_cast<float>(i % 2),
                 -0.15f + 0.12f * std::cos(ang)},
                Vec3(0.f), {1.f, 1.f, 0.5f});
    }

    // Eyes on the front of the shell.
    const float front = 0.35f * sh.z;
    // Takes the eye's centre and radius; most offsets and sizes scale with r. In depth the eyeball
    // ends at 0.6r, the pupil at 0.5r + 0.26r = 0.76r and the glint at 0.72r + 0.18r = 0.9r, so
    // each shows in front of the one before.
    auto eye = [&](Vec3 at, float r) {
        B::Part("Eye", a.body, B::Ball(r, 2), B::Paint(kWhite, 0.6f), at, Vec3(0.f), {1.f, 1.1f, 0.6f});
        B::Part("Pupil", a.body, B::Ball(r * 0.52f, 1), B::Paint(kDark, 0.8f),
                at + Vec3(0, -0.1f * r, 0.5f * r), Vec3(0.f), {1.f, 1.15f, 0.5f});
        // The glint is lost inside the pupil's shadow: it need cast none.
        NoShadow(B::Part("Glint", a.body, B::Ball(r * 0.18f), B::Glow(Color(1.f), 1.f),
                         at + Vec3(0.2f * r, 0.2f * r, 0.72f * r)));
        // The roll lowers the inner end of each brow, which makes a frown; an eye at exactly x = 0
        // keeps its brow level.
        if (hostile)
            B::Part("Brow", a.body, B::RoundBox({r * 1.4f, 0.03f, 0.04f}, 0.012f), B::Paint(deep),
                    at + Vec3(0, r * 1.05f, 0.25f * r), {0, 0, at.x < 0 ? -14.f : (at.x > 0 ? 14.f : 0.f)});
    };
    const float ey = 0.12f * sh.y;
    // Radii shrink as the count grows, to leave room: two eyes of radius 0.11 stand 0.26 apart,
    // with a gap of 0.04. Eyes away from the middle sit a little deeper because the shell curves
    // back.
    if (eyes == 1) {
        eye({0, ey, front}, 0.16f);
    } else if (eyes == 2) {
        eye({-0.13f, ey, front - 0.02f}, 0.11f);
        eye({0.13f, ey, front - 0.02f}, 0.11f);
    } else {
        eye({-0.16f, ey - 0.03f, front - 0.04f}, 0.085f);
        eye({0.16f, ey - 0.03f, front - 0.04f}, 0.085f);
        eye({0, ey + 0.13f, front - 0.03f}, 0.095f);
    }
    B::Part("Mouth", a.body, B::Ball(0.075f), B::Paint(kDark), {0, -0.11f * sh.y, front + 0.02f}, Vec3(0.f),
            {kind == Kind::Passive ? 1.1f : 1.6f, kind == Kind::Passive ? 0.45f : 0.6f, 0.4f});
    if (cue.teeth) {
        for (float side : {-1.f, 1.f})
            B::Part("Tooth", a.body, B::Cone(0.022f, 0.05f, 4), B::Paint(kWhite),
                    {0.045f * side, -0.09f * sh.y, front + 0.05f}, {180, 0, 0});
    }
    if (kind == Kind::Passive) {
        for (float side : {-1.f, 1.f})
            B::Part("Blush", a.body, B::Ball(0.045f), B::Paint({1.f, 0.6f, 0.7f, 1.f}),
                    {0.22f * side * sh.x, -0.03f, front - 0.06f}, Vec3(0.f), {1.f, 0.6f, 0.4f});
    }
    // A fan of spikes over the crown, spread side to side so it reads from the
    // front as well as in profile; the middle ones stand tallest.
    for (int i = 0; i < cue.crestSpikes; ++i) {
        // Spreads t evenly from -1 to 1. A lone spike takes 0, which also avoids dividing by
        // crestSpikes - 1 = 0. Five spikes get -1, -0.5, 0, 0.5 and 1: the outer two lean 62
        // degrees and have 65% of the full length.
        const float t = cue.crestSpikes > 1
                            ? static_cast<float>(i) / static_cast<float>(cue.crestSpikes - 1) * 2.f - 1.f
                            : 0.f;
        const float deg = 62.f * t;
        const float rad = glm::radians(deg);
        const Vec3 normal(std::sin(rad), std::cos(rad), 0.f);
        const Vec3 surface(0.4f * sh.x * std::sin(rad), 0.4f * sh.y * std::cos(rad), -0.04f);
        const float len = cue.crestSpikeLength * (1.f - 0.35f * std::abs(t));
        // The angle is negated because a positive turn about z tips +Y towards -x, while the
        // normal leans to +x for a positive deg.
        B::Part("Spike", a.body, B::Cone(0.06f, len, 5), B::Paint(Darker(skin, 0.5f)),
                surface + normal * (len * 0.4f), {0, 0, -deg});
    }
    // Horns are not consulted here, so a horned kind with three antennae in its data would still
    // get this middle one.
    if (cue.antennae >= 3) {
        // The middle antenna stands straight up, tallest of the three.
        Transform* mid = T(B::Bone("AntennaM", a.body, {0, 0.38f * sh.y, -0.02f}));
        B::Part("Stalk", mid, B::Cylinder(0.018f, cue.antennaLength * 1.2f, 5), B::Paint(deep),
                {0, cue.antennaLength * 0.6f, 0});
        B::Part("Bulb", mid, B::Ball(0.06f), B::Glow(Lighter(skin, 0.5f), 0.6f),
                {0, cue.antennaLength * 1.2f + 0.02f, 0});
    }

    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.f : 1.f;
        const std::string sfx = i == 0 ? "L" : "R";
        // Made even when neither horn nor stalk follows, so AntennaL and AntennaR exist on every
        // alien. A bone without parts stays in the tree but takes no place in the baked skeleton.
        Transform* ant = T(B::Bone(("Antenna" + sfx).c_str(), a.body, {0.14f * side, 0.34f * sh.y, 0}));
        // The count works as a switch: any value above 0 gives one horn per side, made of two
        // cones.
        if (cue.horns > 0) {
            // Bull horns: out to the side, then up.
            const float h = cue.hornLength;
            B::Part("Horn", ant, B::Cone(0.07f, h, 6), B::Paint(kWhite, 0.4f),
                    {0.35f * h * side, 0.4f * h, 0}, {0, 0, -40.f * side});
            B::Part("HornTip", ant, B::Cone(0.04f, h * 0.6f, 6), B::Paint(kWhite, 0.4f),
                    {0.62f * h * side, 0.95f * h, 0}, {0, 0, -10.f * side});
        } else if (cue.antennae >= 2) {
            const float h = cue.antennaLength;
            B::Part("Stalk", ant, B::Cylinder(0.018f, h, 5), B::Paint(deep), {0, h * 0.5f, 0});
            B::Part("Bulb", ant, B::Ball(0.05f), B::Glow(Lighter(skin, 0.5f), 0.6f), {0, h + 0.02f, 0});
        }
        Transform* arm = T(B::Bone(("Arm" + sfx).c_str(), a.body, {0.37f * side * sh.x, -0.02f, 0}));
        B::Part("Arm", arm, B::Capsule(0.055f, 0.24f), B::Paint(skin), {0, -0.1f, 0});
        Transform* hand = T(B::Bone(("Hand" + sfx).c_str(), arm, {0, -0.21f, 0}));
        B::Part("Hand", hand, B::Ball(0.07f), B::Paint(belly), {0, -0.02f, 0});
        if (i == 1 && kind == Kind::MeleeWeapon) {
            Transform* w = T(B::Point("Weapon", hand, {0, -0.04f, 0}));
            B::Part("Club", w, B::Cylinder(0.028f, 0.34f, 6), B::Paint({0.55f, 0.36f, 0.2f, 1.f}),
                    {0, -0.14f, 0});
            B::Part("ClubHead", w, B::Ball(0.1f, 1), B::Paint({0.5f, 0.5f, 0.58f, 1.f}, 0.5f),
                    {0, -0.33f, 0});
            // Four spikes a quarter turn apart around the head. The same angle goes into the
            // offset and the cone's rotation, so both must change together.
            for (int s = 0; s < 4; ++s) {
                const float ang = 90.f * static_cast<float>(s);
                Vec3 dir = math::Euler(0.f, ang, 0.f) * Vec3(0, 0, 1);
                B::Part("ClubSpike", w, B::Cone(0.03f, 0.08f, 4), B::Paint(kWhite),
                        Vec3(0, -0.33f, 0) + dir * 0.1f, {90, ang, 0});
            }
            // A point has no renderer, so it survives the bake and keeps marking the club head's
            // centre after the ClubHead object is gone.
            B::Point("WeaponHead", w, {0, -0.33f, 0});
            a.weapon = w;
        }
        // The orb and the point share one offset, so shots start where the orb glows.
        if (i == 1 && kind == Kind::Ranged) {
            B::Part("Orb", hand, B::Ball(0.075f, 1), B::Glow({0.6f, 1.f, 0.4f, 1.f}, 1.f), {0, -0.1f, 0.02f});
            a.projectilePos = T(B::Point("ProjectilePos", hand, {0, -0.1f, 0.02f}));
        }
    }
    static const char* kTentacles[] = {"TentacleL", "TentacleM", "TentacleR"};
    static const float kTx[] = {-0.15f, 0.f, 0.15f};
    for (int i = 0; i < 3; ++i) {
        // The middle tentacle is rooted lower than the outer two, following the round underside of
        // the shell.
        Transform* t =
            T(B::Bone(kTentacles[i], a.body,
                      {kTx[i] * sh.x, (i == 1 ? -0.36f : -0.32f) * sh.y, i == 1 ? -0.03f : 0.02f}));
        B::Part("Tentacle", t, B::Capsule(0.062f, 0.18f), B::Paint(skin), {0, -0.06f, 0});
        Transform* tip = T(B::Bone((std::string(kTentacles[i]) + "Tip").c_str(), t, {0, -0.14f, 0}));
        B::Part("TentacleTip", tip, B::Capsule(0.046f, 0.15f), B::Paint(skin), {0, -0.05f, 0});
        B::Part("Sucker", tip, B::Ball(0.035f), B::Paint(belly), {0, -0.12f, 0});
    }

    // Hundreds of aliens fill the screen: a few meshes per bone instead of dozens of parts.
    B::MergeRigidParts(a.model);
    // The bake destroys the part objects and leaves bones and points, which is why the struct
    // keeps pointers only to the latter. A pointer to a part would dangle here.
    a.animator = a.model->AddComponent<Animator>(AnimatorController::Load(ControllerOf(kind)));
    return a;
}
