/*
 * Builds the interactive areas of a base level in code: pools, the collect, sell, panel, jump and
 * launch pads, the caged workers and the counters on the HUD. Build reads one settings asset and
 * runs the builders in turn. Most pads follow one pattern: an object at a named layout spot, a
 * trigger box, a flat sign with a gauge, then a controller that receives the gauge's fill image
 * and its durations. The controllers do the work during play; this code only creates objects and
 * wires their references.
 */
#include "levels/BaseLevelAreas.h"

#include <algorithm>
#include <string>

#include "base/economy/MiningCollectTriggerController.h"
#include "base/economy/PlanetFlightTriggerAreaController.h"
#include "base/economy/RescueWorkerLockCanvasController.h"
#include "base/economy/TriggerCheckAreaController.h"
#include "base/economy/TriggerSellAreaController.h"
#include "base/economy/UIUpgradePanelTriggerController.h"
#include "base/economy/WorkerRopeController.h"
#include "base/economy/WorkerSaveController.h"
#include "base/player/PlanetFlightManager.h"
#include "core/DataAssets.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/ObjectPool.h"
#include "core/POOL.h"
#include "levels/BaseLevelScene.h"
#include "levels/GameLayers.h"
#include "levels/characters/WorkerModel.h"
#include "levels/prefabs/GroundCanvas.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/Rope.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "survivor/CoinEffectManager.h"
#include "survivor/CoinRewards.h"
#include "survivor/LookAtToCamera.h"
#include "survivor/MeteorBarText.h"
#include "survivor/MeteorRewards.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::UiFactory;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;
using namespace om::levels::ground;

namespace {

const Color kPiece{0.45f, 0.95f, 1.f, 1.f};

// Each call asks for a material of its own, while the mesh is passed in and may be shared. That
// lets pooled pieces, coins and cage bars use one mesh with many objects.
GameObject* MeshObject(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                       const Color& emission = Color(0.f, 0.f, 0.f, 1.f)) {
    auto mat = engine::Material::Create(Color(1.f));
    mat->smoothness = 0.3f;
    mat->emission = emission;
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    return go;
}

// A sign standing upright above `at`, facing the way the follow camera looks from.
engine::Canvas* StandingCanvas(const char* name, Transform* at, float height, float scale) {
    engine::Canvas* c = UiFactory::CreateCanvas(name, 0, engine::CanvasRenderMode::WorldSpace);
    c->transform()->SetParent(at, false);
    c->rectTransform()->SetSizeDelta(Vec2(600.f, 200.f));
    // Up is the spot's own direction, not the world's, because the spots stand on a round planet.
    // Position and rotation are set in world space after parenting, so the sign stands along the
    // local vertical wherever the spot lies.
    const Vec3 up = glm::normalize(at->up());
    c->transform()->SetPosition(at->position() + up * height);
    c->transform()->SetRotation(math::LookRotation(SouthAt(up), up));
    // The canvas is 600 by 200 units, so at a scale of 0.004 under an unscaled parent it measures
    // 2.4 by 0.8 world units.
    c->transform()->SetLocalScale(Vec3(scale));
    c->dynamicPixelsPerUnit = 1.5f;  // glyph pixels per canvas unit: these labels are small on screen
    return c;
}

engine::Text* Label(const char* name, Transform* parent, const std::string& text, float size, Vec2 pos,
                    const Color& color = Color(1.f)) {
    engine::Text* t =
        UiFactory::CreateText(name, parent, text, size, color, engine::TextAnchor::MiddleCenter);
    // The box is 40 units narrower than the 600-unit canvases these labels sit on, and its height
    // follows the font size: size 46 gives 64.4.
    t->rectTransform()->Place(Vec2(0.5f), Vec2(560.f, size * 1.4f), pos);
    t->outlineWidth = 3.f;
    t->outlineColor = kInk;
    return t;
}

// The hold gauge: a dark disc, a faint ring, the gold fill, an icon and a title under it.
engine::Image* HoldGauge(engine::Canvas* canvas, engine::Icon icon, const char* title) {
    // Disc, ring and fill share one rectangle, so the gold arc covers the faint ring exactly as it
    // grows. The caller gets only the fill image, because its fillAmount is what shows the hold
    // progress.
    Transform* root = canvas->transform();
    auto* disc =
        UiFactory::CreateImage("Disc", root, engine::ShapeSprites::Get(engine::Shape::Circle), kGaugeBack);
    disc->rectTransform()->Place(Vec2(0.5f), Vec2(300.f), Vec2(0.f, 20.f));
    auto* ring = UiFactory::CreateImage("Ring", root, engine::ShapeSprites::Get(engine::Shape::Ring),
                                        Color(1.f, 1.f, 1.f, 0.35f));
    ring->rectTransform()->Place(Vec2(0.5f), Vec2(300.f), Vec2(0.f, 20.f));
    auto* fill = UiFactory::CreateImage("Fill", root, engine::ShapeSprites::Get(engine::Shape::Ring), kGold,
                                        engine::ImageType::Filled);
    fill->fillMethod = engine::FillMethod::Radial360;
    fill->fillOrigin = engine::Image::kOrigin360Top;
    fill->fillAmount = 0.f;
    fill->rectTransform()->Place(Vec2(0.5f), Vec2(300.f), Vec2(0.f, 20.f));
    auto* ic = UiFactory::CreateImage("Icon", root, engine::IconSprites::Get(icon), Color(1.f));
    ic->rectTransform()->Place(Vec2(0.5f), Vec2(130.f), Vec2(0.f, 20.f));
    // The disc reaches down to 20 - 150 = -130, and a title of size 46 centred at -170 has its top
    // edge near -138, just clear of it.
    Label("Title", root, title, 46.f, Vec2(0.f, -170.f));
    return fill;
}

engine::BoxCollider* GroundTrigger(GameObject* go, const Vec3& size) {
    go->SetLayer(GameLayers::TriggerArea);
    auto* box = go->AddComponent<engine::BoxCollider>(size);
    // Raising the centre by half the height puts the bottom of the box on the ground: a height of
    // 1.6 gives a centre at 0.8 and a span from 0 to 1.6.
    box->SetCenter(Vec3(0.f, size.y * 0.5f, 0.f));
    // As a trigger the box reports the player without blocking the way.
    box->SetIsTrigger(true);
    return box;
}

GameObject* AreaObject(const BaseLevelContext& ctx, const char* spot, const char* name) {
    Transform* at = ctx.Spot(spot);
    // A layout without this spot yields null. The builders that use this helper then return early,
    // so that one area is left out and the others are still built.
    if (!at) return nullptr;
    return GameObject::Create(name, at);
}

// --- pools: the stacked pieces (0) and the sale's coins (1)
void BuildPools(const BaseLevelAreasSettings& s) {
    // Both meshes are made once and captured by the factories below, so every pooled object refers
    // to the same geometry however large the pool is.
    auto pieceMesh = engine::Primitives::Icosphere({.subdivisions = 0, .radius = 0.5f, .color = kPiece});
    auto coinMesh = engine::Primitives::Cylinder(0.5f, 0.16f, 14, kGold);
    GameObject* go = GameObject::Create("ObjectPool");
    engine::BuildScope scope;  // the pool list is authored before Awake
    auto* pool = go->AddComponent<ObjectPool>();
    pool->pools.push_back({0,
                           [pieceMesh] {
                               GameObject* p = MeshObject("MinedPiece", nullptr, pieceMesh,
                                                          Color(0.12f, 0.35f, 0.40f, 1.f));
                               p->GetComponent<engine::MeshRenderer>()->castShadows = false;
                               return p;
                           },
                           s.piecePoolSize});
    pool->pools.push_back({POOL::GEM,
                           [coinMesh] {
                               GameObject* c =
                                   MeshObject("Coin", nullptr, coinMesh, Color(0.35f, 0.25f, 0.05f, 1.f));
                               c->GetComponent<engine::MeshRenderer>()->castShadows = false;
                               return c;
                           },
                           s.coinPoolSize});
}

// --- collect area: sign with count and store gauge, the stack beside it
void BuildCollectArea(const BaseLevelContext& ctx, const BaseLevelAreasSettings& s) {
    GameObject* area = AreaObject(ctx, "CollectArea", "CollectArea");
    if (!area) return;
    GroundTrigger(area, Vec3(2.8f, 1.6f, 2.8f));
    // The stack fills the pad; the sign lies in front of it, on the side the player comes from.
    const Vec3 up = glm::normalize(area->transform()->up());
    // Takes the part of the world's up that lies in the ground plane, which points along the
    // surface toward the planet's top. For up = (0.6, 0.8, 0) the dot product is 0.8, the
    // remainder (-0.48, 0.36, 0), and its normalised form (-0.8, 0.6, 0).
    Vec3 toTop = math::Up - up * glm::dot(math::Up, up);
    // At the very top or bottom of the planet the remainder is almost zero and cannot be
    // normalised, so a fixed direction along the ground replaces it.
    toTop = glm::dot(toTop, toTop) > 1e-6f ? glm::normalize(toTop) : math::Forward;
    GameObject* signAt = GameObject::Create("SignPlace", area->transform());
    // The direction is in world space and has to be turned into the area's own axes before it can
    // serve as a local position. The trigger reaches 1.4 from the centre, so the sign's centre at
    // 2.1 lies outside it.
    signAt->transform()->SetLocalPosition(area->transform()->InverseTransformDirection(toTop) * 2.1f);
    engine::Canvas* sign = FlatCanvas("CollectSign", signAt->transform(), 0.05f, Vec2(600.f), 0.0036f);
    Transform* root = sign->transform();
    auto* disc =
        UiFactory::CreateImage("Disc", root, engine::ShapeSprites::Get(engine::Shape::Circle), kGaugeBack);
    disc->rectTransform()->Place(Vec2(0.5f), Vec2(300.f), Vec2(0.f, 20.f));
    auto* fill = UiFactory::CreateImage("Fill", root, engine::ShapeSprites::Get(engine::Shape::Ring), kPiece,
                                        engine::ImageType::Filled);
    fill->fillAmount = 0.f;
    fill->rectTransform()->Place(Vec2(0.5f), Vec2(300.f), Vec2(0.f, 20.f));
    auto* ic = UiFactory::CreateImage("Icon", root, engine::IconSprites::Get(engine::Icon::Diamond), kPiece);
    ic->rectTransform()->Place(Vec2(0.5f), Vec2(90.f), Vec2(0.f, 75.f));
    engine::Text* count = Label("Count", root, "0", 84.f, Vec2(0.f, -5.f));
    Label("Title", root, "COLLECT", 46.f, Vec2(0.f, -170.f));

    auto* collect = area->AddComponent<MiningCollectTriggerController>();
    collect->planetType = ctx.planet;
    collect->pieceScale = Vec3(s.pieceScale);
    collect->pieceCountText = count;
    collect->fillImage = fill;
    collect->canvasTransform = root;
    // The pulse is set as a fraction of the sign's size, but the controller receives an absolute
    // amount of scale. For a sign scaled 0.004 and a setting of 0.1 that is 0.0004; passing 0.1
    // itself would make the sign 26 times as large. The other pads convert it the same way.
    collect->canvasScaleUpIncreaseValue = s.signPulseIncrease * sign->transform()->localScale().x;
    collect->canvasScaleUpDuration = s.signPulseDuration;
    // The stack stands on a low plinth in the middle of the pad, filled row by row.
    GameObject* plinth = MeshObject("StackPlinth", area->transform(),
                                    engine::Primitives::Box(Vec3(s.stackSpacing * s.stackColumns + 0.2f,
                                                                 0.12f, s.stackSpacing * s.stackRows + 0.2f),
                                                            Color(0.36f, 0.34f, 0.42f, 1.f)));
    // This is the centre of the plinth, which is 0.12 thick, so its top face is at 0.14 + 0.06 =
    // 0.20. The slots below start from the same point.
    const Vec3 base(0.f, 0.14f, 0.f);
    plinth->transform()->SetLocalPosition(base);
    for (int r = 0; r < s.stackRows; ++r)
        for (int c = 0; c < s.stackColumns; ++c) {
            GameObject* slot = GameObject::Create("Slot", area->transform());
            // Subtracting half of the count less one centres the grid: four columns with a spacing
            // of 0.5 stand at -0.75, -0.25, 0.25 and 0.75. In height, 0.06 reaches the plinth's
            // top and half the piece scale lifts the piece onto it, since the piece mesh has a
            // diameter of 1; a scale of 0.3 puts the centre at 0.35.
            slot->transform()->SetLocalPosition(
                base + Vec3((c - (s.stackColumns - 1) * 0.5f) * s.stackSpacing, 0.06f + s.pieceScale * 0.5f,
                            (r - (s.stackRows - 1) * 0.5f) * s.stackSpacing));
            // The order of this list is the order of the slots: all columns of one row, then the
            // next row. Changing the nesting of the loops changes how the stack is laid out.
            collect->transforms.emplace_back(slot->transform());
        }
}

// --- sell area: the coins jump from the player onto the pad
void BuildSellArea(const BaseLevelContext& ctx, const BaseLevelAreasSettings& s) {
    GameObject* area = AreaObject(ctx, "SellArea", "SellArea");
    if (!area) return;
    GroundTrigger(area, Vec3(2.4f, 1.6f, 2.4f));
    engine::Canvas* sign = FlatCanvas("SellSign", area->transform(), 0.2f, Vec2(600.f), 0.0042f);
    engine::Image* fill = HoldGauge(sign, engine::Icon::Money, "SELL");
    GameObject* coinEnd = GameObject::Create("CoinTarget", area->transform());
    coinEnd->transform()->SetLocalPosition(Vec3(0.f, 0.2f, 0.f));
    // Without a player there is no start point for the coins, but the pad and its controller are
    // still built. The start point hangs on the player and so moves along; it is marked by its tag
    // and is not passed to the sell controller.
    if (ctx.player.root) {
        GameObject* coinStart = GameObject::Create("PlayerCoinStart", ctx.player.root->transform());
        coinStart->SetTag("PlayerCoinStart");
        coinStart->transform()->SetLocalPosition(Vec3(0.f, 0.6f, 0.f));
    }
    auto* sell = area->AddComponent<TriggerSellAreaController>();
    sell->triggerFillImage = fill;
    sell->fillDuration = s.sellFillDuration;
    sell->coinEndPosTransform = coinEnd->transform();
    sell->canvasTransform = sign->transform();
    sell->canvasScaleUpIncreaseValue = s.signPulseIncrease * sign->transform()->localScale().x;
    sell->canvasScaleUpDuration = s.signPulseDuration;
    auto* coins = GameObject::Create("CoinEffectManager")->AddComponent<CoinEffectManager>();
    // Half the scale in y makes the coins thinner than the mesh's own proportions: at a coin scale
    // of 0.4 the mesh, 1 wide and 0.16 high, becomes 0.4 wide and 0.032 high.
    coins->scale = Vec3(s.coinScale, s.coinScale * 0.5f, s.coinScale);
}

void BuildPanelArea(const BaseLevelContext& ctx, const BaseLevelAreasSettings& s, const char* spot,
                    OpenPanelType type) {
    // This one flag picks the object name, the icon and the title. A type other than
    // PLAYER_WEPAONS therefore gets the look of the upgrades pad, although its own value still
    // goes to the controller.
    const bool weapons = type == OpenPanelType::PLAYER_WEPAONS;
    GameObject* area = AreaObject(ctx, spot, weapons ? "WeaponPanelArea" : "UpgradePanelArea");
    if (!area) return;
    GroundTrigger(area, Vec3(2.2f, 1.6f, 2.2f));
    engine::Canvas* sign = FlatCanvas("PanelSign", area->transform(), 0.2f, Vec2(600.f), 0.0040f);
    engine::Image* fill = HoldGauge(sign, weapons ? engine::Icon::Crosshairs : engine::Icon::ArrowUp,
                                    weapons ? "WEAPONS" : "UPGRADES");
    auto* panel = area->AddComponent<UIUpgradePanelTriggerController>();
    panel->openPanelType = type;
    panel->triggerFillImage = fill;
    panel->fillDuration = s.panelFillDuration;
    panel->canvasTransform = sign->transform();
    panel->canvasScaleUpIncreaseValue = s.signPulseIncrease * sign->transform()->localScale().x;
    panel->canvasScaleUpDuration = s.signPulseDuration;
    panel->joystick = ctx.hud.joystick;
}

void BuildJumpArea(const BaseLevelContext& ctx, const BaseLevelAreasSettings& s) {
    GameObject* area = AreaObject(ctx, "JumpPad", "JumpArea");
    if (!area) return;
    GroundTrigger(area, Vec3(2.4f, 1.6f, 2.4f));
    engine::Canvas* sign = FlatCanvas("JumpSign", area->transform(), 0.2f, Vec2(600.f), 0.0044f);
    engine::Image* fill = HoldGauge(sign, engine::Icon::Rocket, "JUMP INTO SPACE");
    // The target is a child of the pad, so flyHeight is measured along the pad's own up axis, away
    // from the planet's surface at that place.
    GameObject* target = GameObject::Create("PlayerFlyTarget", area->transform());
    target->transform()->SetLocalPosition(Vec3(0.f, s.flyHeight, 0.f));
    auto* jump = area->AddComponent<TriggerCheckAreaController>();
    jump->triggerFillImage = fill;
    jump->fillDuration = s.jumpFillDuration;
    jump->playerTransform = ctx.player.root;
    jump->playerFlyTargetPoint = target->transform();
    // Only rows for this planet count. The loop does not stop at a match, so with two matching
    // rows the last one wins; with none, both fields keep the controller's own defaults.
    for (const BaseLevelJumpSettings& j : s.jumps)
        if (j.PlanetType == ctx.planet) {
            jump->loadLevel = j.loadLevel;
            jump->nextLevelIndex = j.nextLevelIndex;
        }
}

// The launch gauge goes on the rocket's launch area (shown by the rocket once it is whole).
void BuildRocketArea(const BaseLevelAreasSettings& s) {
    // Found, not created: while the level is being built nothing is active yet, and the
    // singleton accessor would make a second, empty manager.
    PlanetFlightManager* flight = GameObject::FindObjectOfType<PlanetFlightManager>(true);
    if (!flight) {
        engine::Log::Error("Base level: no rocket to launch from; the launch area is not built");
        return;
    }
    // An area the manager already holds is reused. Either way the trigger, sign and controller
    // below are added to it, so a second pass over the same rocket would add them twice.
    GameObject* area = flight->planetFlightTriggerArea.Get();
    if (!area) {
        // The rocket leaves the pad in front of it to the areas: it stands where the rocket's
        // arrow points, hidden until the rocket is whole (the manager shows it then).
        area = GameObject::Create("RocketLaunchArea", flight->transform());
        // The trigger is 2.2 deep, so with its centre at 2.8 it begins 1.7 in front of the
        // rocket's origin.
        area->transform()->SetLocalPosition(Vec3(0.f, 0.05f, 2.8f));
        area->SetActive(false);
        flight->planetFlightTriggerArea.Reset(area);
    }
    GroundTrigger(area, Vec3(2.2f, 1.6f, 2.2f));
    engine::Canvas* sign = FlatCanvas("LaunchSign", area->transform(), 0.14f, Vec2(600.f), 0.0040f);
    engine::Image* fill = HoldGauge(sign, engine::Icon::Rocket, "LAUNCH");
    auto* launch = area->AddComponent<PlanetFlightTriggerAreaController>();
    launch->triggerFillImage = fill;
    launch->fillDuration = s.rocketFillDuration;
    launch->rocketTransform = flight->transform();
}

engine::ParticleSystem* Fireworks(Transform* parent) {
    GameObject* go = GameObject::Create("Fireworks", parent);
    go->transform()->SetLocalPosition(Vec3(0.f, 2.2f, 0.f));
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // Nothing plays by itself: the system waits until something starts it, and a start gives one
    // run without a loop. The worker's WorkerSaveController receives the reference.
    ps->playOnAwake = false;
    ps->looping = false;
    ps->rateOverTime = 0.f;
    ps->duration = 1.2f;
    // With a continuous rate of zero, these two bursts are the whole effect: 40 particles at once
    // and 30 more after 0.35 seconds. With lifetimes up to 1.1 seconds, the last ones fade about
    // 1.45 seconds after the start.
    ps->bursts = {{0.f, 40, 1, 0.1f}, {0.35f, 30, 1, 0.1f}};
    ps->startLifetime = {0.6f, 1.1f};
    ps->startSpeed = {2.5f, 4.5f};
    ps->startSize = {0.12f, 0.24f};
    ps->startColor = engine::MinMaxColor(Color(1.f, 0.35f, 0.55f, 1.f), Color(0.4f, 0.9f, 1.f, 1.f));
    ps->gravityModifier = 0.25f;
    ps->shape = engine::EmitShape::Sphere;
    ps->shapeRadius = 0.2f;
    // Particles already emitted stay where they are in the world even if the parent object moves.
    ps->simulationSpace = engine::SimulationSpace::World;
    return ps;
}

// --- the caged workers and the rope that pulls them away
void BuildCages(const BaseLevelContext& ctx, const BaseLevelAreasSettings& s) {
    GameData* data = vantro::GlobalData::GameData();
    const std::string scene = BaseLevelScene::SceneName(ctx.planet);
    const GameDataRescuedWorkersSettings* entry = data ? data->FindRescuedWorkers(scene) : nullptr;
    // No record, or no entry for this scene, counts as zero flags. No cage is built then, but the
    // rope and its controller still are.
    const int listed = entry ? static_cast<int>(entry->RescuedWorkersSaveSettings.size()) : 0;
    std::vector<Transform*> spots;
    // Spots are numbered from 1 and the search ends at the first gap: with Cage_1, Cage_2 and
    // Cage_4 only two are found.
    for (int i = 1; ctx.layout && ctx.layout->FindSpot("Cage_" + std::to_string(i)); ++i)
        spots.push_back(ctx.Spot("Cage_" + std::to_string(i)));
    if (static_cast<int>(spots.size()) > listed)
        engine::Log::Warn(
            "Base level: {} has {} cages but the record keeps {} rescue flags; the extra cages stay empty",
            scene, spots.size(), listed);
    // Each cage uses its index to address a rescue flag, so the count must not exceed the list.
    // Five spots and three flags give three cages.
    const int cages = std::min(static_cast<int>(spots.size()), listed);

    // The rope hangs from high above the cages; its end travels to the freed worker.
    Vec3 sky(0.f);
    // The sum of the cages' up directions points over the middle of the group. With no cages, or
    // with cages on opposite sides that cancel out, it is close to zero and the world's up is used
    // instead.
    for (int i = 0; i < cages; ++i) sky += glm::normalize(spots[i]->up());
    sky = glm::dot(sky, sky) > 1e-6f ? glm::normalize(sky) : math::Up;
    const float r = BaseLevelScene::kPlanetRadius;
    GameObject* ropeRoot = GameObject::Create("WorkerRope");
    GameObject* anchor = GameObject::Create("RopeAnchor", ropeRoot->transform());
    // Both rope points are set as distances from the world origin, which this code takes as the
    // planet's centre. The end starts 10 units below the anchor and 30 above the surface.
    anchor->transform()->SetPosition(sky * (r + 40.f));
    GameObject* ropeEnd = GameObject::Create("RopeEnd", ropeRoot->transform());
    ropeEnd->transform()->SetPosition(sky * (r + 30.f));
    auto* rope = anchor->AddComponent<engine::Rope>();
    // The rope's end and the controller's ropePoint are the same transform, so moving that one
    // object is enough to draw the rope to a new place.
    rope->end.Reset(ropeEnd->transform());
    rope->color = Color(0.96f, 0.78f, 0.22f, 1.f);
    rope->radius = 0.05f;
    auto* ropeCtl = ropeRoot->AddComponent<WorkerRopeController>();
    ropeCtl->planetType = ctx.planet;
    ropeCtl->ropePoint = ropeEnd->transform();
    ropeCtl->connectTime = s.ropeConnectTime;

    // The bar and ring meshes are made once, outside the loop, and shared by the cages.
    const auto barMesh = engine::Primitives::Cylinder(0.05f, 1.9f, 6, Color(0.55f, 0.58f, 0.66f, 1.f));
    const auto ringMesh = engine::Primitives::Torus(0.78f, 0.06f, 18, 6, Color(0.45f, 0.48f, 0.56f, 1.f));
    for (int i = 0; i < cages; ++i) {
        Transform* at = spots[i];
        GameObject* cage = GameObject::Create("Cage", at);
        for (int k = 0; k < 10; ++k) {
            // Ten bars at 36 degrees each close the full circle. They stand at 0.78 from the
            // centre, the same radius the rings are given, and 0.95 is half the bar length, so
            // they reach from the ground to the upper ring at 1.9.
            const float a = 36.f * k * math::kDeg2Rad;
            GameObject* bar = MeshObject("Bar", cage->transform(), barMesh);
            bar->transform()->SetLocalPosition(Vec3(std::sin(a) * 0.78f, 0.95f, std::cos(a) * 0.78f));
        }
        for (float h : {0.05f, 1.9f}) {
            GameObject* ringObj = MeshObject("Ring", cage->transform(), ringMesh);
            ringObj->transform()->SetLocalPosition(Vec3(0.f, h, 0.f));
        }
        // The lock gauge lies on the ground in front of the cage.
        GameObject* lockObj = GameObject::Create("Lock", cage->transform());
        lockObj->transform()->SetLocalPosition(Vec3(0.f, 0.f, -1.35f));
        engine::Canvas* lockSign = FlatCanvas("LockSign", lockObj->transform(), 0.08f, Vec2(600.f), 0.0030f);
        engine::Image* fill = HoldGauge(lockSign, engine::Icon::Lock, "FREE THE MINER");
        auto* lock = lockObj->AddComponent<RescueWorkerLockCanvasController>();
        lock->triggerFillImage = fill;
        lock->fillDuration = s.cageFillDuration;

        // The scope is opened anew for each cage and lasts to the end of the loop body, so every
        // assignment down to the last one on the save controller has to stay inside it.
        engine::BuildScope scope;  // the worker's fields are set before its Awake
        WorkerModel worker = WorkerModel::BuildCaged(3 + i);
        worker.root->transform()->SetParent(cage->transform(), false);
        worker.root->transform()->SetLocalPosition(Vec3(0.f, 0.15f, 0.f));
        worker.root->SetLayer(GameLayers::TriggerArea);
        auto* box = worker.root->AddComponent<engine::BoxCollider>(Vec3(2.6f, 2.f, 3.4f));
        // The box is longer than the cage and shifted toward the lock: in depth it runs from -2.1
        // to 1.3, so it also covers the lock gauge at -1.35, where the player stands to open the
        // cage.
        box->SetCenter(Vec3(0.f, 1.f, -0.4f));
        box->SetIsTrigger(true);
        engine::Canvas* help = StandingCanvas("HelpSign", worker.root->transform(), 2.5f, 0.004f);
        Label("Help", help->transform(), "HELP!", 96.f, Vec2(0.f), Color(1.f, 0.85f, 0.3f, 1.f));
        engine::Canvas* thanks = StandingCanvas("ThanksSign", worker.root->transform(), 2.5f, 0.004f);
        Label("Thanks", thanks->transform(), "THANK YOU!", 84.f, Vec2(0.f), Color(0.6f, 1.f, 0.6f, 1.f));
        // Both signs share one place above the worker, so only the call for help may be visible at
        // first.
        thanks->gameObject()->SetActive(false);
        // Both signs turn with the camera so they never read mirrored from the player's side.
        help->gameObject()->AddComponent<LookAtToCamera>();
        thanks->gameObject()->AddComponent<LookAtToCamera>();
        GameObject* connect = GameObject::Create("RopeConnectPoint", worker.root->transform());
        connect->transform()->SetLocalPosition(Vec3(0.f, 1.6f, 0.f));

        auto* save = worker.root->AddComponent<WorkerSaveController>();
        // Flags count from 0 and spots from 1, so flag 0 belongs to Cage_1. Renumbering the spots
        // would attach saved rescues to other workers.
        save->rescueIndexToGameData = i;
        save->helpMeText = help->gameObject();
        save->thanksText = thanks->gameObject();
        save->modelTransform = worker.model->transform();
        save->ropeConnectPoint = connect->transform();
        save->anim = worker.animator;
        // The fireworks hang on the cage, not on the worker, so they stay behind when the rope
        // takes the worker away.
        save->fireworkParticle = Fireworks(cage->transform());
        save->rescueWorkerLockCanvasController = lock;
    }
}

// --- the carried-pieces counter beside the money counter
void BuildMeteorCounter(const BaseLevelContext& ctx) {
    // Without a HUD canvas the whole function is skipped, which also leaves out the MeteorRewards
    // and CoinRewards objects made at its end.
    if (!ctx.hud.canvas) return;
    Transform* root = ctx.hud.canvas->transform();
    auto* bar = UiFactory::CreatePanel("MeteorBar", root, Color(0.06f, 0.08f, 0.2f, 0.7f));
    // Beside the money counter, level with it.
    bar->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(250.f, 96.f), Vec2(250.f, -72.f));
    auto* icon = UiFactory::CreateImage("MeteorIcon", bar->transform(),
                                        engine::IconSprites::Get(engine::Icon::Diamond), kPiece);
    icon->rectTransform()->Place(Vec2(0.5f), Vec2(64.f), Vec2(-75.f, 0.f));
    auto* text = UiFactory::CreateText("MeteorText", bar->transform(), "0", 60.f, Color(1.f),
                                       engine::TextAnchor::MiddleLeft);
    text->rectTransform()->Place(Vec2(0.5f), Vec2(150.f, 80.f), Vec2(40.f, 0.f));
    // Stars that fly from the collect area to the counter, hidden until used.
    std::vector<engine::RectTransform*> stars;
    for (int i = 0; i < 12; ++i) {
        auto* star = UiFactory::CreateImage("MeteorReward", root,
                                            engine::IconSprites::Get(engine::Icon::Diamond), kPiece);
        star->rectTransform()->Place(Vec2(0.5f), Vec2(64.f));
        // The flying images cross the whole HUD, and switching this off keeps them from catching
        // presses meant for the controls beneath.
        star->raycastTarget = false;
        star->gameObject()->SetActive(false);
        stars.push_back(star->rectTransform());
    }
    // The coin pile that pours into the money counter after a sale.
    GameObject* pile = UiFactory::CreateRect("PileOfCoins", root)->gameObject();
    pile->GetComponent<engine::RectTransform>()->Place(Vec2(0.5f), Vec2(400.f), Vec2(0.f, 80.f));
    for (int i = 0; i < 10; ++i) {
        auto* coin = UiFactory::CreateImage("Coin", pile->transform(),
                                            engine::IconSprites::Get(engine::Icon::Money), kGold);
        const float a = 36.f * i * math::kDeg2Rad;
        // Spreads the coins over an ellipse 180 wide and 120 high: coin 0 sits at (90, 0) and coin
        // 5 opposite at (-90, 0).
        coin->rectTransform()->Place(Vec2(0.5f), Vec2(70.f), Vec2(std::cos(a) * 90.f, std::sin(a) * 60.f));
        coin->raycastTarget = false;
        // The coins stay active but have no size, so they are invisible until something scales
        // them up.
        coin->transform()->SetLocalScale(Vec3(0.f));
    }
    // The money label may be absent; the rewards then get a null target.
    engine::RectTransform* moneyTarget = ctx.hud.moneyText ? ctx.hud.moneyText->rectTransform() : nullptr;

    // From here to the end of the function the three components are added and filled in before
    // their Awake runs.
    engine::BuildScope scope;
    auto* meteor = bar->gameObject()->AddComponent<MeteorBarText>();
    meteor->meteorText = text;
    meteor->meteorIcon = icon->transform();
    meteor->levelType = LevelType::BASE;
    auto* rewards = GameObject::Create("MeteorRewards")->AddComponent<MeteorRewards>();
    rewards->meteorImageTarget = icon->transform();
    for (auto* s : stars) rewards->meteorRewardImages.emplace_back(s);
    auto* coins = pile->AddComponent<CoinRewards>();
    coins->pileOfCoins = pile;
    coins->target = moneyTarget;
    // Has to equal the number of coin images created in the loop above; change both together.
    coins->coinsAmount = 10;
}

}  // namespace

namespace BaseLevelAreas {

// Call it once per level, after the rocket exists, because BuildRocketArea searches for its
// manager. A second call would create another pool, another rope and another set of counters. The
// settings asset is dereferenced without a check, so it must be available.
void Build(const BaseLevelContext& ctx) {
    const BaseLevelAreasSettings& s = *DataAssets::Get<BaseLevelAreasSettings>("BaseLevelAreas");
    BuildPools(s);
    BuildMeteorCounter(ctx);
    BuildCollectArea(ctx, s);
    BuildSellArea(ctx, s);
    BuildPanelArea(ctx, s, "UpgradePanelArea", OpenPanelType::PLAYER_INCREMENTALS);
    BuildPanelArea(ctx, s, "WeaponPanelArea", OpenPanelType::PLAYER_WEPAONS);
    BuildJumpArea(ctx, s);
    BuildRocketArea(s);
    BuildCages(ctx, s);
}

}  // namespace BaseLevelAreas
