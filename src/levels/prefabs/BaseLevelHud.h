#pragma once
// The base level's screen HUD: the money counter at the top and the floating
// joystick over the lower part of the screen.
namespace engine {
class Canvas;
class FloatingJoystick;
class Text;
}  // namespace engine

struct BaseLevelHud {
    engine::Canvas* canvas = nullptr;
    engine::Text* moneyText = nullptr;
    engine::FloatingJoystick* joystick = nullptr;

    static BaseLevelHud Build();
};
