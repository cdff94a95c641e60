/*
 * Builds two pop-up panels for the base scene, one listing player upgrades and one listing
 * weapons, entirely in code. BaseLevelPanels::Build creates a canvas, has BuildUpgradePanel and
 * BuildWeaponPanel fill it, then switches it on. Each builder makes a manager component, lays out
 * one card per item, and hands the manager references to the data, texts and buttons of that card.
 * Taps travel back the other way: button listeners call the manager with the card's index, so the
 * order in which cards are built has to agree with the order of the manager's lists.
 */
#include "levels/BaseLevelPanels.h"

#include <array>
#include <string>

#include "core/DataAssets.h"
#include "core/PlayerIncrementalData.h"
#include "core/WeaponData.h"
#include "levels/GameLayers.h"
#include "levels/prefabs/PanelStyle.h"
#include "platform/camera/Camera.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/Marker.h"
#include "ui/PlayerUpgradePanelManager.h"
#include "ui/PlayerWeaponPanelManager.h"
#include "ui/UICamera.h"

using engine::Color;
using engine::Icon;
using engine::Image;
using engine::Shape;
using engine::ShapeSprites;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::UiFactory;
using engine::Vec2;
using engine::Vec3;
using namespace om::levels::panel;

namespace {

// The value is stored as a plain int so that one Marker component can serve several enums. The
// type argument says which enum the number belongs to, so the two have to be passed as a matching
// pair; the same number means something else under another type.
void Mark(engine::Component* c, EnumType type, int value) {
    auto* m = c->gameObject()->AddComponent<Marker>();
    m->selectedEnumType = type;
    m->selectedValue = value;
}

// --- upgrade panel ------------------------------------------------------------

struct UpgradeLook {
    PlayerIncrementalType type;
    const char* title;
    const char* caption;
    Icon icon;
    Color tint;
};

// Row order matters: a row's position here becomes its place on screen, its place in the manager's
// two lists and the index its buy button sends. The number of rows is also written into the
// content height in BuildUpgradePanel, so adding a row means changing the 4 there as well.
const UpgradeLook kUpgradeLooks[] = {
    {PlayerIncrementalType::FUEL, "FUEL", "Time in space", Icon::Fuel, Hex(0xffb23f)},
    {PlayerIncrementalType::SPEED, "SPEED", "Flight speed", Icon::Speed, Hex(0x4fd1c5)},
    {PlayerIncrementalType::ARMOR, "ARMOR", "Hits you can take", Icon::Shield, Hex(0xb48cff)},
    {PlayerIncrementalType::INCOME, "INCOME", "Money per piece", Icon::Money, Hex(0x7ddc5a)},
};

PlayerUpgradePanelManager* BuildUpgradePanel(Transform* root, Transform* player) {
    // The manager sits on its own object directly under the root instead of on the panel. The
    // panel is switched off at the end of this function, and a manager living on it would be
    // switched off along with it.
    auto* holder = engine::GameObject::Create("PlayerUpgradePanelManager", root);
    auto* manager = holder->AddComponent<PlayerUpgradePanelManager>();

    PanelFrame frame = BuildPanelFrame(root, "UpgradePanel", "UPGRADES", Hex(0xff9a3c), Vec2(960.f, 1560.f));
    manager->playerUpgradePanelCloserPanel.Reset(frame.closer);
    manager->playerUpgradePanelTransform.Reset(frame.panel);
    // One listener serves both the closer behind the panel and the close button. It holds a Ref
    // and checks it on each tap, so a tap that arrives after the manager is gone does nothing.
    auto close = [ref = engine::Ref<PlayerUpgradePanelManager>(manager)] {
        if (auto* m = ref.Get()) m->ClosePlayerUpgradePanel();
    };
    frame.closerButton->onClick.AddListener(close);
    frame.closeButton->onClick.AddListener(close);
    Transform* p = frame.body;

    // The model view: a soft spotlight disc behind the player's own model.
    Image* glow =
        UiFactory::CreateImage("ModelGlow", p, ShapeSprites::Get(Shape::Circle), Hex(0x3b5cc4, 0.9f));
    // Disc, ring and model view share one centre, 245 units below the top edge of the body, and
    // grow from 400 to 420 to 480. Move the three together or the model drifts off its backdrop.
    glow->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(400.f), Vec2(0.f, -245.f), Vec2(0.5f));
    glow->raycastTarget = false;
    Image* ring = UiFactory::CreateImage("ModelRing", p, ShapeSprites::Get(Shape::Ring), Hex(0x7fa2ff, 0.6f));
    ring->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(420.f), Vec2(0.f, -245.f), Vec2(0.5f));
    ring->raycastTarget = false;
    Image* view = UiFactory::CreateImage("ModelView", p);
    view->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(480.f), Vec2(0.f, -245.f), Vec2(0.5f));
    view->raycastTarget = false;

    // The camera is a child of the player, so it follows the player's transform. It is therefore
    // outside the canvas, and the canvas being switched off during the build does not cover it.
    engine::GameObject* camObj = engine::GameObject::Create("UICamera", player);
    camObj->SetTag(UICamera::kTag);
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 30.f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 20.f;
    cam->clearFlags = engine::CameraClear::SolidColor;
    // Zero alpha keeps the empty part of the picture transparent, so the disc and ring placed
    // behind the view remain visible around the model. An opaque colour here would hide them.
    cam->backgroundColor = Color(0.f, 0.f, 0.f, 0.f);
    auto* uiCam = camObj->AddComponent<UICamera>();
    uiCam->subject.Reset(player);
    // The mask holds just the Player layer, which keeps the rest of the scene out of the picture.
    // Setup comes last because it is given the camera configured above and the image that is to
    // show the result.
    uiCam->Setup(cam, view, 512, 512, static_cast<int>(engine::LayerMask::Bit(GameLayers::Player)));

    // The list of the four upgrades.
    engine::RectTransform* listArea = UiFactory::CreateRect("ListArea", p);
    // Anchored along the bottom edge and stretched in width, so the -40 in the size is relative to
    // the parent and leaves 20 units free on each side. The height is a fixed 880, starting 20
    // above the bottom, which leaves the upper part of the body to the model view.
    listArea->SetAnchors(Vec2(0.f), Vec2(1.f, 0.f));
    listArea->SetPivot(Vec2(0.5f, 0.f));
    listArea->SetSizeDelta(Vec2(-40.f, 880.f));
    listArea->SetAnchoredPosition(Vec2(0.f, 20.f));
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = UiFactory::CreateScrollView("List", listArea->transform(), &content);
    scroll->rectTransform()->Stretch();
    manager->scrollRect.Reset(scroll);
    constexpr float kRowH = 206.f, kGap = 12.f;
    // Four rows of 206 plus a gap of 12 make 872, slightly less than the 880 of the list area, so
    // the four cards fit without scrolling.
    content->SetSizeDelta(Vec2(0.f, 4.f * (kRowH + kGap)));

    int index = 0;
    for (const UpgradeLook& look : kUpgradeLooks) {
        // The enum's name is used three times: as the end of the data asset's key, as the card's
        // object name and as the name stored in the manager's settings. Renaming an enumerator
        // therefore also changes which asset is requested.
        const std::string kind(EnumName(look.type));
        PlayerIncrementalSelectionSettings sel;
        sel.PlayerIncrementalEnumName = kind;
        sel.PlayerIncrementalType = look.type;
        sel.PlayerIncrementalData = DataAssets::Get<PlayerIncrementalData>("PlayerIncrementalData_" + kind);
        manager->playerIncrementalSelectionSettings.push_back(sel);

        Image* card = UiFactory::CreatePanel(kind, content->transform(), Hex(0x2b3b68));
        // Cards hang from the top of the content and are placed by their centre, hence the half
        // height. Row 0 sits at -103, row 1 at -103 - 218 = -321, and row 3 at -757 with its lower
        // edge at -860, inside the 872 of content.
        card->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(880.f, kRowH),
                                     Vec2(0.f, -kRowH / 2.f - static_cast<float>(index) * (kRowH + kGap)),
                                     Vec2(0.5f));
        card->raycastTarget = false;
        Transform* c = card->transform();
        IconBadge(c, look.icon, look.tint, Vec2(100.f, 0.f), 150.f);
        Text* name = Label(c, "Name", look.title, 52.f, Color(1.f), TextAnchor::MiddleLeft);
        name->rectTransform()->Place(Vec2(0.f, 0.5f), Vec2(330.f, 64.f), Vec2(200.f, 52.f), Vec2(0.f, 0.5f));
        Text* caption = Label(c, "Caption", look.caption, 32.f, Hex(0x9fb0e0), TextAnchor::MiddleLeft);
        caption->rectTransform()->Place(Vec2(0.f, 0.5f), Vec2(330.f, 44.f), Vec2(200.f, 4.f),
                                        Vec2(0.f, 0.5f));
        Text* now = Label(c, "Now", "0", 40.f, Color(1.f), TextAnchor::MiddleLeft);
        now->rectTransform()->Place(Vec2(0.f, 0.5f), Vec2(150.f, 56.f), Vec2(200.f, -52.f), Vec2(0.f, 0.5f));
        Image* arrow = UiFactory::CreateImage("Arrow", c, ShapeSprites::Get(Shape::Arrow), Hex(0x9fe870));
        arrow->rectTransform()->Place(Vec2(0.f, 0.5f), Vec2(36.f), Vec2(372.f, -52.f));
        arrow->raycastTarget = false;
        Text* next = Label(c, "Next", "0", 40.f, Hex(0x9fe870), TextAnchor::MiddleLeft);
        next->rectTransform()->Place(Vec2(0.f, 0.5f), Vec2(150.f, 56.f), Vec2(400.f, -52.f), Vec2(0.f, 0.5f));
        PriceButton buy =
            BuildPriceButton(c, "Buy", Hex(0x39c65a), Vec2(270.f, 140.f), Vec2(1.f, 0.5f), Vec2(-160.f, 0.f));
        // This index equals the position of the entries pushed to both manager lists in the same
        // pass. The listener captures it by value, so the later increment does not affect buttons
        // already built.
        const int buttonIndex = index;
        buy.button->onClick.AddListener([ref = engine::Ref<PlayerUpgradePanelManager>(manager), buttonIndex] {
            if (auto* m = ref.Get()) m->PayToIncrementalPrice(buttonIndex);
        });
        // The marked objects are the ones whose content or state depends on the upgrade: current
        // value, next value, cost and button. The "0" texts above are placeholders until real
        // figures are written.
        Mark(now, EnumType::PlayerUpgradePanelUIMarkerType,
             static_cast<int>(PlayerUpgradePanelUIMarkerType::CURRENT_VALUE_TEXT));
        Mark(next, EnumType::PlayerUpgradePanelUIMarkerType,
             static_cast<int>(PlayerUpgradePanelUIMarkerType::INCRASE_VALUE_TEXT));
        Mark(buy.price, EnumType::PlayerUpgradePanelUIMarkerType,
             static_cast<int>(PlayerUpgradePanelUIMarkerType::COST_VALUE_TEXT));
        Mark(buy.button, EnumType::PlayerUpgradePanelUIMarkerType,
             static_cast<int>(PlayerUpgradePanelUIMarkerType::UPGRADE_BUTTON));

        // Second of the two parallel lists: the settings pushed earlier carry the data, this entry
        // carries the widgets that show it. Both pushes must happen once per pass, with no early
        // exit between them, or data and widgets of different upgrades would be paired.
        IncrementalReferenceSettings ref;
        ref.PlayerIncrementalEnumName = kind;
        ref.PlayerIncrementalType = look.type;
        ref.IncrementalUIParentTransform.Reset(c);
        ref.IncrementalDefaultValueText.Reset(now);
        ref.IncrementalNextLevelValueText.Reset(next);
        ref.IncrementalButtonCostText.Reset(buy.price);
        ref.IncrementalButton.Reset(buy.button);
        manager->incrementalReferenceSettings.push_back(ref);
        ++index;
    }
    // The panel starts closed in two ways, at zero scale and inactive, with its closer inactive
    // too. Opening it has to undo each of these; activating the panel alone would leave it
    // invisible at zero scale.
    frame.panel->transform()->SetLocalScale(Vec3(0.f));
    frame.panel->SetActive(false);
    frame.closer->SetActive(false);
    return manager;
}

// --- weapon panel -------------------------------------------------------------

struct WeaponLook {
    const char* title;
    const char* caption;
    Icon icon;
    Color tint;
};

// In WeaponType order.
const WeaponLook kWeaponLooks[] = {
    {"STAR BLASTER", "Reliable all-rounder", Icon::Star, Hex(0x4fb3ff)},
    {"NEBULA CANNON", "Slow, crushing blasts", Icon::Bomb, Hex(0xff7a45)},
    {"QUANTUM DISRUPTOR", "Rapid twin shots", Icon::Bolt, Hex(0x45e0c8)},
    {"PULSAR DESTABILIZER", "Hits hard from afar", Icon::Crosshairs, Hex(0xc07cff)},
    {"ANTIMATTER ANNIHILATOR", "Fast, huge hits", Icon::Fire, Hex(0xff4f8b)},
};

// Hands the changeable parts of one stat line back to the card builder, which copies them into the
// manager's row. The bar's background is left out because it stays as built.
struct StatRow {
    Text* first;
    Text* second;
    Image* fill;
};

// One stat line of a weapon card: caption, bar, value now, and the gain of the next level.
StatRow BuildStat(Transform* card, const char* name, float y, const Color& tint, Text** captionOut) {
    // The columns run left to right from the card's top left corner: caption 200 to 390, bar 395
    // to 615, first figure 630 to 722, second figure 752 to 862. The card is 880 wide, so widening
    // one column means shifting those after it.
    Text* caption =
        Label(card, std::string(name) + "Caption", name, 30.f, Hex(0x9fb0e0), TextAnchor::MiddleLeft);
    caption->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(190.f, 44.f), Vec2(200.f, y), Vec2(0.f, 0.5f));
    // The caption is handed out on request; callers that have no use for it pass null.
    if (captionOut) *captionOut = caption;
    Image* back = UiFactory::CreatePanel(std::string(name) + "Bar", card, Hex(0x17224a));
    back->pixelsPerUnitMultiplier = 4.f;
    back->raycastTarget = false;
    back->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(220.f, 30.f), Vec2(395.f, y), Vec2(0.f, 0.5f));
    // The filled image type lets the bar's length follow a fill fraction, growing from the left,
    // without resizing the rectangle. Insets of 4 on each side leave 212 by 22 of the 220 by 30
    // background, which shows as a border.
    Image* fill = UiFactory::CreateImage(std::string(name) + "Fill", back->transform(), nullptr, tint,
                                         engine::ImageType::Filled);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillOrigin = Image::kOriginLeft;
    fill->raycastTarget = false;
    fill->rectTransform()->Stretch();
    fill->rectTransform()->SetOffsetMin(Vec2(4.f));
    fill->rectTransform()->SetOffsetMax(Vec2(-4.f));
    Text* first = Label(card, std::string(name) + "First", "", 34.f, Color(1.f), TextAnchor::MiddleLeft);
    // Best fit lets a long figure shrink from 34 down to 28 to stay within its narrow column.
    first->bestFit = true;
    first->minFontSize = 28.f;
    first->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(92.f, 44.f), Vec2(630.f, y), Vec2(0.f, 0.5f));
    Text* second = Label(card, std::string(name) + "Second", "", 34.f, Hex(0x9fe870), TextAnchor::MiddleLeft);
    second->bestFit = true;
    second->minFontSize = 28.f;
    second->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(110.f, 44.f), Vec2(752.f, y), Vec2(0.f, 0.5f));
    return {first, second, fill};
}

PlayerWeaponPanelManager* BuildWeaponPanel(Transform* root) {
    auto* holder = engine::GameObject::Create("PlayerWeaponPanelManager", root);
    auto* manager = holder->AddComponent<PlayerWeaponPanelManager>();

    PanelFrame frame = BuildPanelFrame(root, "WeaponPanel", "WEAPONS", Hex(0x3a6df0), Vec2(960.f, 1560.f));
    manager->playerWeaponUpgradePanelCloserPanel.Reset(frame.closer);
    manager->playerWeaponUpgradePanel.Reset(frame.panel);
    auto close = [ref = engine::Ref<PlayerWeaponPanelManager>(manager)] {
        if (auto* m = ref.Get()) m->ClosePlayerWeaponUpgradePanel();
    };
    frame.closerButton->onClick.AddListener(close);
    frame.closeButton->onClick.AddListener(close);
    Transform* p = frame.body;

    engine::RectTransform* listArea = UiFactory::CreateRect("ListArea", p);
    listArea->Stretch();
    listArea->SetOffsetMin(Vec2(20.f, 24.f));
    listArea->SetOffsetMax(Vec2(-20.f, -20.f));
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = UiFactory::CreateScrollView("List", listArea->transform(), &content);
    scroll->rectTransform()->Stretch();
    manager->scrollRect.Reset(scroll);
    constexpr float kCardH = 356.f, kGap = 18.f;
    // Five cards of 356 plus a gap of 18 make 1870, taller than the whole 1560 panel, so this list
    // does scroll. The 5 here, the loop bound and the number of weapon looks have to change
    // together.
    content->SetSizeDelta(Vec2(0.f, 5.f * (kCardH + kGap)));

    // The loop counter is at once the WeaponType value, the index into the looks table and the
    // index sent to the manager. This relies on the weapon types being numbered 0 to 4 without
    // gaps, in the table's order.
    for (int i = 0; i < 5; ++i) {
        const auto type = static_cast<WeaponType>(i);
        const std::string kind(EnumName(type));
        const WeaponLook& look = kWeaponLooks[i];
        manager->weaponDatas.push_back(DataAssets::Get<WeaponData>("WeaponData_" + kind));

        Image* card = UiFactory::CreatePanel(kind, content->transform(), Hex(0x2b3b68));
        card->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(880.f, kCardH),
                                     Vec2(0.f, -kCardH / 2.f - static_cast<float>(i) * (kCardH + kGap)),
                                     Vec2(0.5f));
        // Tapping a card equips its weapon (when owned).
        auto* select = card->gameObject()->AddComponent<engine::Button>();
        // Unlike the upgrade cards, this card does not have its raycastTarget turned off, since
        // the card itself is the button. The decorations laid over it do turn theirs off so that
        // they do not catch the tap.
        select->onClick.AddListener([ref = engine::Ref<PlayerWeaponPanelManager>(manager), i] {
            if (auto* m = ref.Get()) m->SelectWeapon(i);
        });
        Transform* c = card->transform();

        WeaponUIStruct row;
        row.weaponName = kind;
        row.weaponType = type;
        row.weaponParentTransform.Reset(c);

        // The equipped marker: a bright frame and a tag at the top right.
        Image* selected = UiFactory::CreateImage("Selected", c, ShapeSprites::Get(Shape::RoundedFrame),
                                                 Hex(0x26ff00), engine::ImageType::Sliced);
        selected->rectTransform()->Stretch();
        selected->raycastTarget = false;
        // The tag is a child of the frame, so switching the one Selected object shows or hides
        // both. Centred at x 100 and 176 wide, it covers 12 to 188 and stays clear of the text
        // column that starts at 200.
        Image* tag = UiFactory::CreatePanel("EquippedTag", selected->transform(), Hex(0x26c400));
        tag->raycastTarget = false;
        tag->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(176.f, 52.f), Vec2(100.f, -252.f), Vec2(0.5f));
        Text* tagText = Label(tag->transform(), "Text", "EQUIPPED", 30.f, Color(1.f));
        tagText->bestFit = true;
        tagText->rectTransform()->Stretch();
        tagText->rectTransform()->SetOffsetMin(Vec2(8.f, 0.f));
        tagText->rectTransform()->SetOffsetMax(Vec2(-8.f, 0.f));
        selected->gameObject()->SetActive(false);
        row.SelectedObject.Reset(selected->gameObject());
        Mark(selected, EnumType::PlayerWeaponPanelUIMarkerType,
             static_cast<int>(PlayerWeaponPanelUIMarkerType::SELECTED_OBJECT));

        IconBadge(c, look.icon, look.tint, Vec2(100.f, kCardH / 2.f - 110.f), 150.f);
        Text* name = Label(c, "Name", look.title, 44.f, Color(1.f), TextAnchor::MiddleLeft);
        name->bestFit = true;
        name->minFontSize = 30.f;
        name->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(410.f, 60.f), Vec2(200.f, -52.f), Vec2(0.f, 0.5f));
        Text* caption = Label(c, "Caption", look.caption, 30.f, Hex(0x9fb0e0), TextAnchor::MiddleLeft);
        caption->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(410.f, 40.f), Vec2(200.f, -100.f),
                                        Vec2(0.f, 0.5f));

        // The three stat lines are 56 apart, at -190, -246 and -302. With a text height of 44 the
        // last one ends at -324, within the card's 356.
        constexpr float kDamageY = -190.f;
        Text* damageCaption = nullptr;
        StatRow dmg = BuildStat(c, "DAMAGE", kDamageY, Hex(0xff6b6b), &damageCaption);
        StatRow rate = BuildStat(c, "FIRE RATE", kDamageY - 56.f, Hex(0xffc83d), nullptr);
        StatRow range = BuildStat(c, "RANGE", kDamageY - 112.f, Hex(0x4fd1c5), nullptr);
        // Damage shows now > next; the arrow and the next figure appear once the weapon is owned.
        Text* arrow = Label(c, "DamageArrow", ">", 34.f, Hex(0x9fe870));
        arrow->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(30.f, 44.f), Vec2(737.f, kDamageY), Vec2(0.5f));
        // Shifts the second figure from 752 to 756 and narrows it from 110 to 106, making room for
        // the arrow, which covers 722 to 752. The right edge stays at 862.
        dmg.second->rectTransform()->SetAnchoredPosition(Vec2(756.f, kDamageY));
        dmg.second->rectTransform()->SetSizeDelta(Vec2(106.f, 44.f));
        arrow->gameObject()->SetActive(false);
        dmg.second->gameObject()->SetActive(false);
        Text* maxText = Label(c, "DamageMax", "", 34.f, Hex(0xffd75e), TextAnchor::MiddleLeft);
        maxText->bestFit = true;
        // Same position and size as the first damage figure, so the two would overprint if shown
        // together. It starts hidden for that reason.
        maxText->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(92.f, 44.f), Vec2(630.f, kDamageY),
                                        Vec2(0.f, 0.5f));
        maxText->gameObject()->SetActive(false);
        // Covers 740 to 860, the space of the arrow and the second figure. Those two start hidden
        // and this text starts visible, so a new card reads as locked until its state is
        // refreshed.
        Text* unlockInfo =
            Label(c, "DamageUnlockInfo", "LOCKED", 28.f, Hex(0x9fb0e0), TextAnchor::MiddleLeft);
        unlockInfo->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(120.f, 44.f), Vec2(740.f, kDamageY),
                                           Vec2(0.f, 0.5f));

        // Unlock and upgrade buttons occupy the same rectangle in the top right corner, so they
        // are alternatives and only one should be visible at a time. Both go into the row, which
        // gives the manager the means to choose between them.
        PriceButton unlock = BuildPriceButton(c, "Unlock", Hex(0xff9a3c), Vec2(240.f, 124.f), Vec2(1.f, 1.f),
                                              Vec2(-140.f, -86.f), Icon::Lock);
        PriceButton upgrade = BuildPriceButton(c, "Upgrade", Hex(0x39c65a), Vec2(240.f, 124.f),
                                               Vec2(1.f, 1.f), Vec2(-140.f, -86.f), Icon::ArrowUp);
        unlock.button->onClick.AddListener([ref = engine::Ref<PlayerWeaponPanelManager>(manager), i] {
            if (auto* m = ref.Get()) m->BuyWeapon(i);
        });
        upgrade.button->onClick.AddListener([ref = engine::Ref<PlayerWeaponPanelManager>(manager), i] {
            if (auto* m = ref.Get()) m->UpgradeWeapon(i);
        });

        row.DamageFirstValueText.Reset(dmg.first);
        row.DamageSecondValueText.Reset(dmg.second);
        row.DamageGreenFillImage.Reset(dmg.fill);
        row.DamageArrowText.Reset(arrow);
        row.DamageMaxText.Reset(maxText);
        row.DamageUnlockInfoText.Reset(unlockInfo);
        // For the caption the row keeps the whole object and not the text component. That is why
        // the damage line is the one that asks BuildStat for its caption.
        row.DamageText.Reset(damageCaption->gameObject());
        row.FireRateFirstValueText.Reset(rate.first);
        row.FireRateSecondValueText.Reset(rate.second);
        row.FireRateGreenFillImage.Reset(rate.fill);
        row.FireRangeFirstValueText.Reset(range.first);
        row.FireRangeSecondValueText.Reset(range.second);
        row.FireRangeGreenFillImage.Reset(range.fill);
        row.UnlockButton.Reset(unlock.button);
        row.UnlockButtonText.Reset(unlock.price);
        row.UpgradeButton.Reset(upgrade.button);
        row.UpgradeButtonText.Reset(upgrade.price);
        // Pushed once per pass like the weapon data above, so index i finds the data and the
        // widgets of the same weapon. The row is complete by now; fields set on the local after
        // this point would not reach the list.
        manager->weaponUIStructs.push_back(row);
    }
    frame.panel->transform()->SetLocalScale(Vec3(0.f));
    frame.panel->SetActive(false);
    frame.closer->SetActive(false);
    return manager;
}

}  // namespace

// The player is needed just for the upgrade panel, whose model camera is attached to it. Both
// managers are created under the inactive canvas, so the final activation must stay after both
// builders; moving it earlier would wake managers whose references and lists are still empty.
BaseLevelPanels BaseLevelPanels::Build(engine::Transform* player) {
    BaseLevelPanels out;
    out.canvas = UiFactory::CreateCanvas("BasePanels", 30);
    // Built switched off and woken at the end, so the managers wake fully wired.
    out.canvas->gameObject()->SetActive(false);
    Transform* root = out.canvas->transform();
    out.upgradePanel = BuildUpgradePanel(root, player);
    out.weaponPanel = BuildWeaponPanel(root);
    out.canvas->gameObject()->SetActive(true);
    return out;
}
