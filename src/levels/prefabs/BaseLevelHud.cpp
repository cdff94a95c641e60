#include "levels/prefabs/BaseLevelHud.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "core/MoneyBarText.h"
#include "levels/prefabs/PanelStyle.h"

using engine::Color;
using engine::UiFactory;
using engine::Vec2;

BaseLevelHud BaseLevelHud::Build() {
    BaseLevelHud hud;
    hud.canvas = UiFactory::CreateCanvas("HUD", 10);
    engine::Transform* root = hud.canvas->transform();

    // The joystick's press area: the lower two thirds of the screen, under the money bar.
    engine::RectTransform* area = UiFactory::CreateRect("JoystickArea", root);
    area->SetAnchors(Vec2(0.f, 0.f), Vec2(1.f, 0.68f));
    area->SetOffsetMin(Vec2(0.f));
    area->SetOffsetMax(Vec2(0.f));
    hud.joystick = UiFactory::CreateJoystick("Joystick", area->transform(), 300.f);
    engine::RectTransform::Of(hud.joystick->gameObject())->Stretch();

    // Money bar: a rounded pill at the top centre with a coin and the balance. The pill is opaque
    // so no star shines through it, and the coin carries no currency sign: the balance text
    // already ends with one.
    engine::Image* bar = UiFactory::CreatePanel("MoneyBar", root, Color(0.08f, 0.10f, 0.22f, 1.f));
    engine::RectTransform::Of(bar->gameObject())
        ->Place(Vec2(0.5f, 1.f), Vec2(420.f, 120.f), Vec2(-100.f, -60.f));
    om::levels::panel::CoinBadge(bar->transform(), Vec2(70.f, 0.f), 74.f);
    hud.moneyText = UiFactory::CreateText("MoneyText", bar->transform(), "0", 64.f, Color(1.f),
                                          engine::TextAnchor::MiddleCenter);
    auto* textRect = engine::RectTransform::Of(hud.moneyText->gameObject());
    textRect->SetAnchors(Vec2(0.f), Vec2(1.f));
    textRect->SetOffsetMin(Vec2(120.f, 0.f));
    textRect->SetOffsetMax(Vec2(-30.f, 0.f));
    hud.moneyText->outlineWidth = 3.f;
    hud.moneyText->outlineColor = Color(0.05f, 0.05f, 0.12f, 0.9f);
    auto* counter = hud.moneyText->gameObject()->AddComponent<vantro::MoneyKit::MoneyBarText>();
    counter->moneyText.Reset(hud.moneyText);
    return hud;
}
