/*
 * Builds the survivor HUD under a given canvas, connects each widget to its controller, and makes
 * the three detached pieces that are pooled for loot and damage numbers. Build goes from the
 * counters to the altitude meter and then to the loot and hit layers. The loot layer comes after
 * the counters because its controller needs their icons. Level data supplies the meter's height,
 * the boss markers and the pool sizes. The returned struct holds plain pointers to the texts and
 * the meter panel.
 */
#include "levels/prefabs/SurvivorLevelHud.h"

#include <string>

#include "levels/SurvivorLevelData.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "survivor/AwardBarText.h"
#include "survivor/CollectibleController.h"
#include "survivor/GasPanelController.h"
#include "survivor/HitTextController.h"
#include "survivor/MeterPanelController.h"
#include "survivor/MeteorBarText.h"

using engine::Color;
using engine::Icon;
using engine::IconSprites;
using engine::RectTransform;
using engine::UiFactory;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kPanel(0.07f, 0.08f, 0.20f, 0.78f);
const Color kOutline(0.04f, 0.04f, 0.10f, 0.95f);
// Shared by the star counter, the trophy on the meter and the pooled star, so that the flying icon
// matches the one in the counter.
const Color kStar(1.f, 0.84f, 0.25f, 1.f);

// Adds the common outline to a factory text, so the counters and the meter reading look alike.
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float size,
                    const Color& color, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    engine::Text* t = UiFactory::CreateText(name, parent, text, size, color, anchor);
    t->outlineWidth = 3.f;
    t->outlineColor = kOutline;
    return t;
}

// A pill with an icon on the left and a number.
engine::Text* Counter(engine::Transform* root, const char* name, Icon icon, const Color& iconColor,
                      Vec2 anchor, Vec2 at, engine::Image** iconOut, engine::Transform** panelOut) {
    engine::Image* bar = UiFactory::CreatePanel(name, root, kPanel);
    RectTransform::Of(bar->gameObject())->Place(anchor, Vec2(330.f, 110.f), at);
    engine::Image* img = UiFactory::CreateImage("Icon", bar->transform(), IconSprites::Get(icon), iconColor);
    RectTransform::Of(img->gameObject())->Place(Vec2(0.f, 0.5f), Vec2(80.f, 80.f), Vec2(62.f, 0.f));
    engine::Text* text = Label("Text", bar->transform(), "0", 60.f, Color(1.f));
    auto* tr = RectTransform::Of(text->gameObject());
    // The text stretches with the pill and is then inset by 110 on the left and 20 on the right,
    // which leaves 200 of the 330 width. With a centred pivot the icon, 80 wide at 62, ends at
    // 102, so the number starts 8 units after it.
    tr->SetAnchors(Vec2(0.f), Vec2(1.f));
    tr->SetOffsetMin(Vec2(110.f, 0.f));
    tr->SetOffsetMax(Vec2(-20.f, 0.f));
    // Both out pointers are optional. The fuel counter passes null for the icon because nothing
    // else refers to it.
    if (iconOut) *iconOut = img;
    if (panelOut) *panelOut = bar->transform();
    return text;
}

}  // namespace

SurvivorLevelHud SurvivorLevelHud::Build(engine::Canvas* canvas, const SurvivorLevelData& data) {
    SurvivorLevelHud hud;
    engine::Transform* root = canvas->transform();

    // --- fuel, top left
    engine::Transform* fuelPanel = nullptr;
    hud.fuelText = Counter(root, "FuelPanel", Icon::Fuel, Color(1.f, 0.55f, 0.2f, 1.f), Vec2(0.f, 1.f),
                           Vec2(195.f, -90.f), nullptr, &fuelPanel);
    auto* gas = fuelPanel->gameObject()->AddComponent<GasPanelController>();
    // The controller sits on the very panel it refers to, so switching that panel off also
    // switches off the controller's object.
    gas->_gasPanel.Reset(fuelPanel);
    gas->_gasTimeText.Reset(hud.fuelText);
    gas->_levelType = LevelType::SURVIVOR;

    // --- stars and rocket parts, top right
    engine::Image* starIcon = nullptr;
    engine::Transform* starPanel = nullptr;
    hud.starText = Counter(root, "StarBar", Icon::Star, kStar, Vec2(1.f, 1.f), Vec2(-195.f, -90.f), &starIcon,
                           &starPanel);
    // This one icon is reached in three ways: by its tag, through MeteorBarText, and through the
    // loot controller below. Replacing it means updating all of them.
    starIcon->gameObject()->SetTag("MeteorIcon");
    auto* stars = starPanel->gameObject()->AddComponent<MeteorBarText>();
    stars->meteorText.Reset(hud.starText);
    stars->meteorIcon.Reset(starIcon->transform());
    stars->levelType = LevelType::SURVIVOR;
    engine::Image* awardIcon = nullptr;
    engine::Transform* awardPanel = nullptr;
    hud.awardText = Counter(root, "AwardBar", Icon::Rocket, Color(0.6f, 0.85f, 1.f, 1.f), Vec2(1.f, 1.f),
                            Vec2(-195.f, -215.f), &awardIcon, &awardPanel);
    awardIcon->gameObject()->SetTag("AwardIcon");
    auto* awards = awardPanel->gameObject()->AddComponent<AwardBarText>();
    awards->awardText.Reset(hud.awardText);
    awards->awardIcon.Reset(awardIcon->transform());
    // The target is fixed here, while the meter's height and bosses come from the level data.
    awards->targetAwardCount = 3;
    awards->levelType = LevelType::SURVIVOR;

    // --- altitude meter, right edge: local y -500 (height 0) .. +500 (the meter's top)
    // The controller stays on an active holder; the panel under it is shown when the run starts.
    RectTransform* meterHolder = UiFactory::CreateRect("Meter", root);
    meterHolder->Place(Vec2(1.f, 0.5f), Vec2(120.f, 1000.f), Vec2(-85.f, 60.f));
    RectTransform* meter = UiFactory::CreateRect("MeterPanel", meterHolder->transform());
    meter->Stretch();
    hud.meterPanel = meter->gameObject();
    engine::Image* track = UiFactory::CreateImage("Track", meter->transform(),
                                                  engine::ShapeSprites::Get(engine::Shape::RoundedRect),
                                                  Color(0.9f, 0.95f, 1.f, 0.35f), engine::ImageType::Sliced);
    RectTransform::Of(track->gameObject())->Place(Vec2(0.5f, 0.5f), Vec2(16.f, 1000.f), Vec2(0.f));
    engine::Image* top =
        UiFactory::CreateImage("MeterImage", meter->transform(), IconSprites::Get(Icon::Trophy), kStar);
    // The trophy sits at 560, which is 60 above the top end of the track at 500. The height text
    // mirrors it at -560, below the bottom end.
    RectTransform::Of(top->gameObject())->Place(Vec2(0.5f, 0.5f), Vec2(70.f, 70.f), Vec2(0.f, 560.f));
    hud.meterText = Label("MeterText", meter->transform(), "0m", 46.f, Color(1.f));
    RectTransform::Of(hud.meterText->gameObject())
        ->Place(Vec2(0.5f, 0.5f), Vec2(220.f, 60.f), Vec2(-20.f, -560.f));
    auto* meterCtl = meterHolder->gameObject()->AddComponent<MeterPanelController>();
    meterCtl->meterPanel.Reset(meter->gameObject());
    meterCtl->meterText.Reset(hud.meterText);
    meterCtl->meterImage.Reset(top);
    // The height that belongs to the top of the track, local y 500. It must be in the same unit as
    // the boss heights copied below.
    meterCtl->maxHeight = data.maxHeight;
    const Icon bossIcons[] = {Icon::Fire, Icon::Bomb, Icon::Bolt};
    // Makes one marker per boss area, in the order of the level data. The heights are only copied
    // into the indicator; no marker position is worked out from them here.
    for (const SurvivorBossArea& a : data.bossAreas) {
        BossIndicators ind;
        ind.bossType = a.bossType;
        ind.enterHeight = a.enterHeight;
        ind.bossHeight = a.bossHeight;
        ind.alignment = a.alignment;
        ind.isFinalBoss = a.isFinalBoss;
        // The remainder keeps the index inside the three icons whatever the boss type. Types 0, 1
        // and 2 get fire, bomb and bolt, and a type 3 would wrap round to fire.
        const auto k = static_cast<size_t>(a.bossType) % 3;
        ind.icon = IconSprites::Get(bossIcons[k]);
        ind.meterIcon = ind.icon;
        engine::Image* marker = UiFactory::CreateImage(
            std::string("Boss_") + std::string(EnumName(a.bossType)), meter->transform(), ind.icon, a.tint);
        // Every marker begins at the middle of the meter, local y 0, whatever its heights are.
        RectTransform::Of(marker->gameObject())->Place(Vec2(0.5f, 0.5f), Vec2(64.f, 64.f), Vec2(0.f));
        engine::Image* check = UiFactory::CreateImage(
            "Check", marker->transform(), IconSprites::Get(Icon::Check), Color(0.35f, 1.f, 0.45f, 1.f));
        // The check mark is anchored to the marker's lower right corner and is its child, so it
        // moves with the marker. It starts hidden.
        RectTransform::Of(check->gameObject())->Place(Vec2(1.f, 0.f), Vec2(40.f, 40.f), Vec2(0.f));
        check->gameObject()->SetActive(false);
        ind.image.Reset(marker);
        ind.checkMark.Reset(check);
        meterCtl->bossIndicators.push_back(std::move(ind));
    }
    engine::Image* playerIcon = UiFactory::CreateImage(
        "PlayerIcon", meter->transform(), IconSprites::Get(Icon::User), Color(0.45f, 0.95f, 1.f, 1.f));
    // Local y -500 is height 0, so the player's icon starts at the bottom of the track.
    RectTransform::Of(playerIcon->gameObject())->Place(Vec2(0.5f, 0.5f), Vec2(58.f, 58.f), Vec2(0.f, -500.f));
    meterCtl->playerIcon.Reset(playerIcon->transform());
    meter->gameObject()->SetActive(false);  // shown when the run starts

    // --- loot and damage numbers fly over everything else
    RectTransform* fx = UiFactory::CreateRect("LootLayer", root);
    fx->Stretch();
    // Every pooled icon may be flying at once.
    fx->transform()->ReserveChildren(data.starIconPoolSize + data.awardIconPoolSize + 4);
    // The loot controller gets the rectangles of the two counter icons made above, so both
    // counters must be built before this layer.
    auto* loot = fx->gameObject()->AddComponent<CollectibleController>();
    loot->meteorIcon.Reset(RectTransform::Of(starIcon->gameObject()));
    loot->awardIcon.Reset(RectTransform::Of(awardIcon->gameObject()));
    RectTransform* hits = UiFactory::CreateRect("HitTextLayer", root);
    hits->Stretch();
    // Room for the whole pool of damage numbers plus four spare children, as on the loot layer.
    hits->transform()->ReserveChildren(data.hitTextPoolSize + 4);
    hits->gameObject()->AddComponent<HitTextController>();
    return hud;
}

// Returned without a parent, so the caller has to place it in the HUD. Sprite and colour repeat
// the star counter's icon, at 64 units instead of 80.
engine::GameObject* SurvivorLevelHud::BuildStarIcon() {
    engine::GameObject* go = engine::GameObject::Create("StarIcon");
    auto* rect = go->AddComponent<RectTransform>();
    rect->Place(Vec2(0.5f, 0.5f), Vec2(64.f, 64.f), Vec2(0.f));
    auto* img = go->AddComponent<engine::Image>();
    img->sprite = IconSprites::Get(Icon::Star);
    img->color = kStar;
    return go;
}

// Also returned without a parent. The tint is written out both here and in the award counter, so
// change the two together. At 110 units it is larger than the counter's 80.
engine::GameObject* SurvivorLevelHud::BuildAwardIcon() {
    engine::GameObject* go = engine::GameObject::Create("AwardIcon");
    auto* rect = go->AddComponent<RectTransform>();
    rect->Place(Vec2(0.5f, 0.5f), Vec2(110.f, 110.f), Vec2(0.f));
    auto* img = go->AddComponent<engine::Image>();
    img->sprite = IconSprites::Get(Icon::Rocket);
    img->color = Color(0.6f, 0.85f, 1.f, 1.f);
    return go;
}

// Only the look is set here; the number itself has to be filled in on use. The outline is 4 wide,
// against 3 for the labels made by Label.
engine::GameObject* SurvivorLevelHud::BuildHitText() {
    engine::GameObject* go = engine::GameObject::Create("HitText");
    auto* rect = go->AddComponent<RectTransform>();
    rect->Place(Vec2(0.5f, 0.5f), Vec2(160.f, 70.f), Vec2(0.f));
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = 58.f;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->outlineWidth = 4.f;
    text->outlineColor = kOutline;
    text->color = Color(1.f);
    return go;
}
