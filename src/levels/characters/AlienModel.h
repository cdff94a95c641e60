#pragma once
// The aliens: floating blobs with big eyes, stubby arms, antennae and three
// tentacles, in a family of colours, shapes and faces. The attack kind picks
// the controller and what the hands hold.
//
//   Alien                       root
//   └ AlienModel                Animator ("Alien_Melee", "Alien_MeleeWeapon", "Alien_Ranged",
//     │                         "Alien_Passive"); event receivers (a ranged alien's "Fire")
//     └ Body > AntennaL|R, ArmL|R > HandL|R, TentacleL|M|R > Tentacle?Tip
//       HandR > Weapon > WeaponHead (hand weapon) or HandR > ProjectilePos (ranged)
// The parts are baked into a few skinned meshes on the model, one per look
// (CharacterBuilder::MergeRigidParts).
#include <memory>

namespace engine {
class GameObject;
class Material;
class Transform;
class Animator;
}  // namespace engine

struct AlienModel {
    enum class Kind { Melee, MeleeWeapon, Ranged, Passive };
    static constexpr int kNumbers = 15;

    engine::GameObject* root = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* body = nullptr;
    engine::Transform* weapon = nullptr;         // MeleeWeapon: the club (its damaging volume goes here)
    engine::Transform* projectilePos = nullptr;  // Ranged: where shots leave the hand

    static AlienModel Build(Kind kind, int look);
    // Alien_<n>_<Kind> for n in 1..15, each with its own look.
    static AlienModel BuildNumber(int n);
    static Kind KindOfNumber(int n);
    // What a dying alien turns to: a dark silhouette whatever its colours.
    static std::shared_ptr<engine::Material> DeadMaterial();
};
