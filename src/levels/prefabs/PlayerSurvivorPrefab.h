#pragma once
// The survivor-level player: a free-flying body in the x-y plane with the
// character model holding the five weapons.
//
//   Player              tag "Player", layer Player, Rigidbody (no gravity, z and rotation frozen),
//   │                   capsule (enabled once the rise is over), PlayerStateMachine
//   └ PlayerVisual      the character (PlayerModel, survivor), pivot at the body's centre
//     └ PlayerModel     Animator, aim rig; ModelTransform of the controller
#include "levels/characters/PlayerModel.h"

namespace engine {
class FloatingJoystick;
class GameObject;
}  // namespace engine

class PlayerStateMachine;

struct PlayerSurvivorPrefab {
    static constexpr float kBodyHeight = 1.5f;

    engine::GameObject* root = nullptr;
    PlayerStateMachine* controller = nullptr;
    PlayerModel model;

    static PlayerSurvivorPrefab Build();
};
