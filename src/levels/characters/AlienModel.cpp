#include "levels/characters/AlienModel.h"

#include <cmath>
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

Color Lighter(const Color& c, float t) {
    return Color(glm::mix(Vec3(c), Vec3(1.f), t), 1.f);
}
Color Darker(const Color& c, float t) {
    return Color(Vec3(c) * (1.f - t), 1.f);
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

AlienModel::Kind AlienModel::KindOfNumber(int n) {
    static constexpr Kind kKinds[kNumbers] = {Kind::MeleeWeapon, Kind::Ranged,  Kind::Passive, Kind::Melee,
                                              Kind::Ranged,      Kind::Melee,   Kind::Melee,   Kind::Ranged,
                                              Kind::Melee,       Kind::Passive, Kind::Ranged,  Kind::Melee,
                                              Kind::MeleeWeapon, Kind::Passive, Kind::Passive};
    if (n < 1 || n > kNumbers) return Kind::Passive;
    return kKinds[n - 1];
}

AlienModel AlienModel::BuildNumber(int n) {
    return Build(KindOfNumber(n), n - 1);
}

AlienModel AlienModel::Build(Kind kind, int look) {
    BuildScope scope;
    AlienModel a;
    const unsigned L = static_cast<unsigned>(look < 0 ? -look : look);
    const Color skin = kSkins[L % 8];
    const Color belly = Lighter(skin, 0.45f);
    const Color deep = Darker(skin, 0.3f);
    const int shape = static_cast<int>((L / 2) % 3);  // round, tall, wide
    const int eyes = static_cast<int>(L % 3) + 1;
    const bool horns = (L % 4) == 3;
    const bool hostile = kind != Kind::Passive;
    const float size = kind == Kind::Passive ? 0.85f : 1.f;

    a.root = GameObject::Create("Alien");
    a.model = B::Bone("AlienModel", T(a.root), Vec3(0.f));
    // The game scales the model itself (spawning, lunges), so size lives one level down.
    Transform* sized = T(B::Bone("Size", T(a.model), Vec3(0.f)));
    sized->SetLocalScale(Vec3(size));
    a.body = T(B::Bone("Body", sized, {0, 0.62f, 0}));
    static const Vec3 kShape[] = {{1.f, 1.f, 1.f}, {0.86f, 1.16f, 0.86f}, {1.14f, 0.9f, 1.08f}};
    const Vec3 sh = kShape[shape];
    B::Part("Shell", a.body, B::Ball(0.42f, 2), B::Paint(skin, 0.35f), Vec3(0.f), Vec3(0.f), sh);
    B::Part("Belly", a.body, B::Ball(0.3f, 1), B::Paint(belly), {0, -0.1f * sh.y, 0.2f * sh.z}, Vec3(0.f),
            {sh.x, 0.9f * sh.y, 0.55f});
    for (int i = 0; i < 3; ++i) {
        const float ang = 0.9f + 1.6f * static_cast<float>(i);
        B::Part("Spot", a.body, B::Ball(0.05f), B::Paint(Lighter(skin, 0.25f)),
                {0.38f * sh.x * std::sin(ang), 0.12f + 0.1f * static_cast<float>(i % 2),
                 -0.15f + 0.12f * std::cos(ang)},
                Vec3(0.f), {1.f, 1.f, 0.5f});
    }

    // Eyes on the front of the shell.
    const float front = 0.35f * sh.z;
    auto eye = [&](Vec3 at, float r) {
        B::Part("Eye", a.body, B::Ball(r, 2), B::Paint(kWhite, 0.6f), at, Vec3(0.f), {1.f, 1.1f, 0.6f});
        B::Part("Pupil", a.body, B::Ball(r * 0.52f, 1), B::Paint(kDark, 0.8f),
                at + Vec3(0, -0.1f * r, 0.5f * r), Vec3(0.f), {1.f, 1.15f, 0.5f});
        B::Part("Glint", a.body, B::Ball(r * 0.18f), B::Glow(Color(1.f), 1.f),
                at + Vec3(0.2f * r, 0.2f * r, 0.72f * r));
        if (hostile)
            B::Part("Brow", a.body, B::RoundBox({r * 1.4f, 0.03f, 0.04f}, 0.012f), B::Paint(deep),
                    at + Vec3(0, r * 1.05f, 0.25f * r), {0, 0, at.x < 0 ? -14.f : (at.x > 0 ? 14.f : 0.f)});
    };
    const float ey = 0.12f * sh.y;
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
    if (kind == Kind::Melee || kind == Kind::MeleeWeapon) {
        for (float side : {-1.f, 1.f})
            B::Part("Tooth", a.body, B::Cone(0.022f, 0.05f, 4), B::Paint(kWhite),
                    {0.045f * side, -0.09f * sh.y, front + 0.05f}, {180, 0, 0});
    }
    if (kind == Kind::Passive) {
        for (float side : {-1.f, 1.f})
            B::Part("Blush", a.body, B::Ball(0.045f), B::Paint({1.f, 0.6f, 0.7f, 1.f}),
                    {0.22f * side * sh.x, -0.03f, front - 0.06f}, Vec3(0.f), {1.f, 0.6f, 0.4f});
    }
    if (kind == Kind::Melee) {
        for (int i = 0; i < 3; ++i)
            B::Part("Spike", a.body, B::Cone(0.06f, 0.16f, 5), B::Paint(deep),
                    {0, 0.28f * sh.y - 0.12f * static_cast<float>(i),
                     -0.36f * sh.z + 0.04f * static_cast<float>(i)},
                    {-60.f - 15.f * static_cast<float>(i), 0, 0});
    }

    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.f : 1.f;
        const std::string sfx = i == 0 ? "L" : "R";
        Transform* ant = T(B::Bone(("Antenna" + sfx).c_str(), a.body, {0.14f * side, 0.34f * sh.y, 0}));
        if (horns) {
            B::Part("Horn", ant, B::Cone(0.06f, 0.2f, 6), B::Paint(belly), {0, 0.08f, 0});
        } else {
            B::Part("Stalk", ant, B::Cylinder(0.018f, 0.22f, 5), B::Paint(deep), {0, 0.11f, 0});
            B::Part("Bulb", ant, B::Ball(0.05f), B::Glow(Lighter(skin, 0.5f), 0.6f), {0, 0.24f, 0});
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
            for (int s = 0; s < 4; ++s) {
                const float ang = 90.f * static_cast<float>(s);
                Vec3 dir = math::Euler(0.f, ang, 0.f) * Vec3(0, 0, 1);
                B::Part("ClubSpike", w, B::Cone(0.03f, 0.08f, 4), B::Paint(kWhite),
                        Vec3(0, -0.33f, 0) + dir * 0.1f, {90, ang, 0});
            }
            B::Point("WeaponHead", w, {0, -0.33f, 0});
            a.weapon = w;
        }
        if (i == 1 && kind == Kind::Ranged) {
            B::Part("Orb", hand, B::Ball(0.075f, 1), B::Glow({0.6f, 1.f, 0.4f, 1.f}, 1.f), {0, -0.1f, 0.02f});
            a.projectilePos = T(B::Point("ProjectilePos", hand, {0, -0.1f, 0.02f}));
        }
    }
    static const char* kTentacles[] = {"TentacleL", "TentacleM", "TentacleR"};
    static const float kTx[] = {-0.15f, 0.f, 0.15f};
    for (int i = 0; i < 3; ++i) {
        Transform* t =
            T(B::Bone(kTentacles[i], a.body,
                      {kTx[i] * sh.x, (i == 1 ? -0.36f : -0.32f) * sh.y, i == 1 ? -0.03f : 0.02f}));
        B::Part("Tentacle", t, B::Capsule(0.062f, 0.18f), B::Paint(skin), {0, -0.06f, 0});
        Transform* tip = T(B::Bone((std::string(kTentacles[i]) + "Tip").c_str(), t, {0, -0.14f, 0}));
        B::Part("TentacleTip", tip, B::Capsule(0.046f, 0.15f), B::Paint(skin), {0, -0.05f, 0});
        B::Part("Sucker", tip, B::Ball(0.035f), B::Paint(belly), {0, -0.12f, 0});
    }

    a.animator = a.model->AddComponent<Animator>(AnimatorController::Load(ControllerOf(kind)));
    return a;
}
