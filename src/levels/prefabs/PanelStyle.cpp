/*
 * Builds the shared pieces of the pop-up panels from factory images, texts and buttons, and
 * returns structs of pointers for the caller to use. No click handler is attached here and nothing
 * is opened, so the caller wires the buttons and fills the body. Creation order matters, since it
 * sets the order of siblings and so what covers what. Decorative images and labels give up
 * raycasts so that a tap reaches the button or card beneath them.
 */
#include "levels/prefabs/PanelStyle.h"

#include "core/MoneyBarText.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/UiFactory.h"

using engine::Color;
using engine::Image;
using engine::Shape;
using engine::ShapeSprites;
using engine::Text;
using engine::Transform;
using engine::UiFactory;
using engine::Vec2;

namespace om::levels::panel {

// Splits 0xRRGGBB into channels from 0 to 1: 0xffcc38 gives 255, 204 and 56, so 1.0, 0.8 and about
// 0.22. Bits above the low 24 are masked off, so opacity comes only from `alpha`.
Color Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 255u) / 255.f, static_cast<float>((rgb >> 8) & 255u) / 255.f,
            static_cast<float>(rgb & 255u) / 255.f, alpha};
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, float size,
            const Color& color, engine::TextAnchor align) {
    Text* t = UiFactory::CreateText(name, parent, text, size, color, align);
    t->outlineWidth = 2.5f;
    t->outlineColor = Color(0.02f, 0.03f, 0.10f, 0.55f);
    t->wrap = false;
    // Labels lie over buttons, as the price does; taking raycasts would put them between the tap
    // and the button.
    t->raycastTarget = false;
    return t;
}

void IconBadge(Transform* parent, engine::Icon icon, const Color& tint, Vec2 position, float size) {
    Image* badge = UiFactory::CreateImage("Badge", parent, ShapeSprites::Get(Shape::Circle), tint);
    // The badge is placed by its centre, so `position.x` must be at least half of `size` to stay
    // inside the parent's left edge.
    badge->rectTransform()->Place(Vec2(0.f, 0.5f), Vec2(size), position, Vec2(0.5f));
    badge->raycastTarget = false;
    Image* shine = UiFactory::CreateImage("Shine", badge->transform(), ShapeSprites::Get(Shape::Ring),
                                          Color(1.f, 1.f, 1.f, 0.35f));
    shine->rectTransform()->Stretch();
    shine->raycastTarget = false;
    Image* i = UiFactory::CreateImage("Icon", badge->transform(), engine::IconSprites::Get(icon), Color(1.f));
    i->preserveAspect = true;
    i->raycastTarget = false;
    i->rectTransform()->Place(Vec2(0.5f), Vec2(size * 0.56f));
}

PriceButton BuildPriceButton(Transform* parent, const std::string& name, const Color& color, Vec2 size,
                             Vec2 anchor, Vec2 position, engine::Icon icon) {
    PriceButton out;
    out.button = UiFactory::CreateButton(name, parent, "", color, 48.f);
    out.button->rectTransform()->Place(anchor, size, position, Vec2(0.5f));
    // The factory's label is replaced by an icon and a price that shrinks to fit.
    if (Transform* label = out.button->transform()->Find("Label")) label->gameObject()->SetActive(false);
    Image* i = UiFactory::CreateImage("Icon", out.button->transform(), engine::IconSprites::Get(icon),
                                      Hex(0xffe066));
    i->preserveAspect = true;
    i->raycastTarget = false;
    // The insets scale with the height. At size.y = 120 the icon is 50.4 wide and centred at 48,
    // so it ends at 73.2; the price starts at 79.2, a gap of 6. Change the three factors together
    // or the two overlap.
    i->rectTransform()->Place(Vec2(0.f, 0.5f), Vec2(size.y * 0.42f), Vec2(size.y * 0.40f, 0.f));
    out.price = Label(out.button->transform(), "Price", "0", 50.f, Color(1.f));
    out.price->bestFit = true;
    out.price->minFontSize = 28.f;
    auto* r = out.price->rectTransform();
    r->Stretch();
    r->SetOffsetMin(Vec2(size.y * 0.66f, 8.f));
    r->SetOffsetMax(Vec2(-16.f, -8.f));
    return out;
}

void CoinBadge(Transform* parent, Vec2 position, float size) {
    Image* coin = UiFactory::CreateImage("Coin", parent, ShapeSprites::Get(Shape::Circle), Hex(0xffcc38));
    coin->raycastTarget = false;
    coin->rectTransform()->Place(Vec2(0.f, 0.5f), Vec2(size), position);
    Image* rim =
        UiFactory::CreateImage("Rim", coin->transform(), ShapeSprites::Get(Shape::Ring), Hex(0xcc8514));
    rim->raycastTarget = false;
    // Rim and star scale with the coin: at the wallet's 64 units they are about 52 and 31 across.
    rim->rectTransform()->Place(Vec2(0.5f), Vec2(size * 0.81f));
    Image* mark = UiFactory::CreateImage("Mark", coin->transform(),
                                         engine::IconSprites::Get(engine::Icon::Star), Hex(0xdb8f1a));
    mark->raycastTarget = false;
    mark->preserveAspect = true;
    mark->rectTransform()->Place(Vec2(0.5f), Vec2(size * 0.49f));
}

PanelFrame BuildPanelFrame(Transform* root, const std::string& name, const std::string& title,
                           const Color& headerColor, Vec2 size) {
    PanelFrame f;
    // Made before the panel so that it lies behind it. It keeps its raycasts, since its own button
    // has to receive the taps beside the card.
    Image* dim = UiFactory::CreateImage(name + "Closer", root, nullptr, Color(0.02f, 0.03f, 0.10f, 0.62f));
    dim->rectTransform()->Stretch();
    f.closer = dim->gameObject();
    f.closerButton = f.closer->AddComponent<engine::Button>();

    engine::RectTransform* holder = UiFactory::CreateRect(name, root);
    // Set 40 units below the centre. The wallet hangs off this rect and reaches 130 above its top
    // edge (centre at 78, half height 52), so a tall `size` needs that much room as well.
    holder->Place(Vec2(0.5f), size, Vec2(0.f, -40.f));
    // The backdrop is a sibling, not a parent: scaling the panel leaves the dimming full-screen,
    // and the two have to be shown and hidden separately.
    f.panel = holder->gameObject();
    Transform* p = holder->transform();
    Image* shadow = UiFactory::CreateImage("Shadow", p, ShapeSprites::Get(Shape::Shadow),
                                           Color(0, 0, 0, 0.75f), engine::ImageType::Sliced);
    shadow->rectTransform()->Stretch();
    // Spreads 40 past each side, 60 below and only 20 above, so the shadow seems to fall
    // downwards.
    shadow->rectTransform()->SetOffsetMin(Vec2(-40.f, -60.f));
    shadow->rectTransform()->SetOffsetMax(Vec2(40.f, 20.f));
    shadow->raycastTarget = false;
    // The card's raycasts are left on, to keep taps inside the panel from reaching the closer. The
    // header can give up its own because the stretched card lies under it.
    Image* card = UiFactory::CreatePanel("Card", p, Hex(0x1e2a4d));
    card->rectTransform()->Stretch();
    Image* header = UiFactory::CreatePanel("Header", p, headerColor);
    header->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(size.x, 170.f), Vec2(0.f), Vec2(0.5f, 1.f));
    header->raycastTarget = false;
    // A plain strip over the header's lowest 60 units squares off its rounded bottom corners, so
    // it meets the card in a straight line. Index 0 keeps it behind the title and the close
    // button.
    Image* edge = UiFactory::CreateImage("HeaderEdge", header->transform(), nullptr, headerColor);
    edge->rectTransform()->Place(Vec2(0.5f, 0.f), Vec2(size.x, 60.f), Vec2(0.f), Vec2(0.5f, 0.f));
    edge->transform()->SetSiblingIndex(0);
    edge->raycastTarget = false;
    Text* t = Label(header->transform(), "Title", title, 80.f, Color(1.f));
    t->rectTransform()->Stretch();
    t->shadowOffset = Vec2(0.f, -5.f);
    t->shadowColor = Color(0, 0, 0, 0.35f);

    Image* close =
        UiFactory::CreateImage("Close", header->transform(), ShapeSprites::Get(Shape::Circle), Hex(0xff5d5d));
    // Centred 84 in from the right with a radius of 62, which leaves 22 units to the edge, close
    // to the 23 left above and below in the 170 high header.
    close->rectTransform()->Place(Vec2(1.f, 0.5f), Vec2(124.f), Vec2(-84.f, 0.f));
    f.closeButton = close->gameObject()->AddComponent<engine::Button>();
    Image* cross =
        UiFactory::CreateImage("Cross", close->transform(), ShapeSprites::Get(Shape::Cross), Color(1.f));
    cross->rectTransform()->Place(Vec2(0.5f), Vec2(64.f));
    cross->raycastTarget = false;

    // The balance, on a pill above the card: what the player can spend stays in sight.
    Image* wallet = UiFactory::CreatePanel("Wallet", p, Hex(0x101a3a, 0.92f));
    // Where the HUD's own money bar sits (hidden while a panel is open), clear of the gem counter.
    wallet->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(400.f, 104.f), Vec2(-100.f, 78.f), Vec2(0.5f));
    wallet->raycastTarget = false;
    CoinBadge(wallet->transform(), Vec2(62.f, 0.f), 64.f);
    Text* balance = Label(wallet->transform(), "Balance", "0", 56.f, Color(1.f));
    balance->bestFit = true;
    balance->minFontSize = 32.f;
    balance->rectTransform()->Stretch();
    // The coin ends at 62 + 32 = 94, so the text starts 10 units after it.
    balance->rectTransform()->SetOffsetMin(Vec2(104.f, 6.f));
    balance->rectTransform()->SetOffsetMax(Vec2(-24.f, -6.f));
    balance->gameObject()->AddComponent<vantro::MoneyKit::MoneyBarText>()->moneyText.Reset(balance);

    engine::RectTransform* body = UiFactory::CreateRect("Body", p);
    body->Stretch();
    // Must match the header's height of 170: a 900 x 1200 panel leaves a body of 900 x 1030.
    body->SetOffsetMax(Vec2(0.f, -170.f));
    f.body = body->transform();
    return f;
}

}  // namespace om::levels::panel
