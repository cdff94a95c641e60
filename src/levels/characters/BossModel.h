#pragma once
// The planet bosses: big horned brutes with a jaw, two heavy arms whose fists
// throw the volleys, and a crest that tells the three apart.
//
//   Boss                        root
//   └ BossModel                 Animator ("Boss"); event receivers ("ThrowFirstProjectiles",
//     │                         "ThrowSecondProjectiles" from the "Attack" clip)
//     └ Body > Jaw, ArmL|R > ForearmL|R > HandL|R > FirstProjectilePose_0..2 (left fist),
//       SecondProjectilePose_0..2 (right fist), Body > LegL|R > ShinL|R > FootL|R
// The parts are baked into a few skinned meshes on the model, one per look
// (CharacterBuilder::MergeRigidParts).
#include <array>

namespace engine {
class GameObject;
class Transform;
class Animator;
}  // namespace engine

struct BossModel {
    // In BossType order.
    enum class Look { Fire, Poison, Electric };

    engine::GameObject* root = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
    // Muzzle poses of the two volleys; each looks (+Z) where its shot flies when the fist is thrown.
    std::array<engine::Transform*, 3> firstProjectilePoses{};
    std::array<engine::Transform*, 3> secondProjectilePoses{};

    static BossModel Build(Look look);
};
