#pragma once
// The player character: a chibi space miner in a round-helmeted suit.
//
//   Player                      root, at the feet (movement, body, colliders go here)
//   └ PlayerModel               Animator; animation-event receivers; the model that spins / aims
//     ├ TargetDirection         survivor: the aim point (its rest local position is DefaultAimPos)
//     ├ AimRig, HandRig         survivor: the aim rig (chest and head) and the hand rig (gun hand
//     │                         and second hand, by IK onto Chest > GunHold, animated by the clips)
//     └ PlayerMesh              the hovering mesh
//       └ StepLean              foot-step lean
//         └ Hips > Spine > Chest > Neck > Head, Chest > ArmL|R > ForearmL|R > HandL|R,
//           Chest > BagMount, FlightBag, Hips > LegL|R > ShinL|R > FootL|R
//
// Controllers: "PlayerBase" (base level) and "PlayerSurvivor" (survivor level).
// Skins come in kSkinSteps steps: HEAD, BODY and BAG, step 0 shown; the BAG
// skins start hidden on the base level (the flight bag is shown instead).
#include <array>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class Animator;
class Rig;
class AimConstraint;
class TwoBoneIKConstraint;
}  // namespace engine

struct PlayerModel {
    enum class Level { Base, Survivor };
    static constexpr int kSkinSteps = 3;
    static constexpr int kWeaponCount = 5;

    // Names of the weapon objects under the right hand, in WeaponType order.
    static constexpr const char* kWeaponNames[kWeaponCount] = {"STAR_BLASTER", "NEBULA_CANNON",
                                                               "QUANTUM_DISRUPTOR", "PULSAR_DESTABILIZER",
                                                               "ANTIMATTER_ANNIHILATOR"};

    engine::GameObject* root = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* mesh = nullptr;
    engine::Transform* stepLean = nullptr;

    // Per skin step, the objects to show together.
    std::array<std::vector<engine::GameObject*>, kSkinSteps> headSkins;
    std::array<std::vector<engine::GameObject*>, kSkinSteps> bodySkins;
    std::array<std::vector<engine::GameObject*>, kSkinSteps> bagSkins;
    // Nozzle points of each bag step, where flame particles go.
    std::array<std::vector<engine::Transform*>, kSkinSteps> bagFlamePoints;
    // The bobbing flight bag of the base level, one model per step (step 0 shown).
    engine::Transform* flightBag = nullptr;
    std::array<engine::GameObject*, kSkinSteps> flightBags{};

    // Survivor only.
    std::array<engine::GameObject*, kWeaponCount> weapons{};  // only STAR_BLASTER shown
    std::array<engine::Transform*, kWeaponCount> muzzles{};
    engine::Transform* targetDirection = nullptr;
    engine::Rig* aimRig = nullptr;  // weight 0 until a target is found
    engine::Rig* handRig = nullptr;
    engine::TwoBoneIKConstraint* secondHandIK = nullptr;  // weight 0; 1 for two-handed weapons
    engine::Transform* ropePoint = nullptr;               // where the cable hangs from

    static PlayerModel Build(Level level);
};
