#pragma once
// The look shared by the game's pop-up panels: a dimmed backdrop that closes
// the panel when tapped, a rounded card with a coloured header and a close
// button, icon badges, labels and price buttons. Sizes are canvas units at the
// 1080x1920 reference.
#include <string>

#include "platform/math/Math.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace om::levels::panel {

engine::Color Hex(unsigned rgb, float alpha = 1.f);

// Bold label with a soft outline, readable over any card.
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, float size,
                    const engine::Color& color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter);

// A round coloured badge with a white icon, centred at `position` from the parent's left middle.
void IconBadge(engine::Transform* parent, engine::Icon icon, const engine::Color& tint, engine::Vec2 position,
               float size);

// The game's coin (gold disc, rim, star): the money bars' icon. It carries no
// currency sign, since the balance text ends with one. Centred at `position`
// from the parent's left middle.
void CoinBadge(engine::Transform* parent, engine::Vec2 position, float size);

struct PriceButton {
    engine::Button* button = nullptr;
    // Shrinks to fit as the numbers grow.
    engine::Text* price = nullptr;
};
PriceButton BuildPriceButton(engine::Transform* parent, const std::string& name, const engine::Color& color,
                             engine::Vec2 size, engine::Vec2 anchor, engine::Vec2 position,
                             engine::Icon icon = engine::Icon::Money);

struct PanelFrame {
    engine::GameObject* closer = nullptr;  // full-screen dim backdrop
    engine::Button* closerButton = nullptr;
    engine::GameObject* panel = nullptr;  // the card, scaled from 0 to 1 to open
    engine::Transform* body = nullptr;    // the card's area under the header
    engine::Button* closeButton = nullptr;
};
PanelFrame BuildPanelFrame(engine::Transform* root, const std::string& name, const std::string& title,
                           const engine::Color& headerColor, engine::Vec2 size);

}  // namespace om::levels::panel
