#pragma once
// The base-level player: body, movement, presentation and the character model.
//
//   Player            tag "Player", Rigidbody + capsule, JoystickMovement; pivot at the body's centre
//   └ Player (model)  the character, its feet kStandHeight below the pivot (JoystickMovement's model)
//     └ PlayerModel   Animator, JoystickRotation, animation-event receivers
namespace engine {
class FloatingJoystick;
class GameObject;
class Transform;
}  // namespace engine

struct PlayerBasePrefab {
    // Distance from the feet to the body's pivot; the player stands at planet radius + this.
    static constexpr float kStandHeight = 0.75f;

    struct Settings {
        engine::Transform* sphereCenter = nullptr;
        float speed = 5.5f;
    };

    engine::GameObject* root = nullptr;
    engine::GameObject* modelRoot = nullptr;
    engine::GameObject* animated = nullptr;

    static PlayerBasePrefab Build(const Settings& settings);
    // Hands the HUD's joystick to the movement and the facing.
    void Bind(engine::FloatingJoystick* joystick) const;
};
