/*
 * Builds the mining economy of a base planet in one call: effects, mines with their pay-in pads,
 * the mining level pad, a fixed crew of workers, a popup, a sign and a summary card. Build reads
 * the layout, hangs visuals and triggers on the scene's spots, and gives each controller
 * references to the objects it will drive. MineAreaManager is the hub: it receives the area data,
 * one planet holder with the open mines and dig spots, and the worker list, so it has to exist
 * before the upgrade pad and the crew are made. Open mines, hint triggers, workers, popup panel
 * and summary card all start switched off.
 */
#include "levels/BaseLevelEconomy.h"

#include <cmath>
#include <string>

#include "base/economy/InfoPanelUIEffectController.h"
#include "base/economy/MineAreaManager.h"
#include "base/economy/MineLockedAreaController.h"
#include "base/economy/MiningAreaInfoController.h"
#include "base/economy/MiningUnlockTriggerController.h"
#include "base/economy/MiningUpgradeTriggerArea.h"
#include "base/economy/OfflineGainSummary.h"
#include "base/economy/WorkerAnimationEvents.h"
#include "base/economy/WorkerController.h"
#include "core/DataAssets.h"
#include "core/MiningAreaData.h"
#include "core/ParticleManager.h"
#include "levels/prefabs/ParticlePrefabs.h"
#include "core/WorkerData.h"
#include "levels/BaseLevelScene.h"
#include "levels/GameLayers.h"
#include "levels/characters/CharacterBuilder.h"
#include "levels/characters/WorkerModel.h"
#include "levels/prefabs/GroundCanvas.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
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

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::UiFactory;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;
using namespace om::levels::ground;

namespace {

// Height of a worker's root above the ground. It sets the root position, the capsule height (twice
// this, so 1.0), the drop of the model below the root and the controller's standOffset, so these
// four stay in step when it changes.
constexpr float kWorkerStandOffset = 0.5f;

// A drawn piece on `parent`.
GameObject* Mesh(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh, const Color& color,
                 const Vec3& pos, const Vec3& euler = Vec3(0.f), const Vec3& scale = Vec3(1.f),
                 const Color& emission = Color(0.f, 0.f, 0.f, 1.f)) {
    // Each piece gets its own material, so the emission set here can't leak to another piece.
    // Callers mostly put the hue in the mesh itself and pass white or a light grey as the material
    // colour.
    auto mat = engine::Material::Create(color);
    mat->smoothness = 0.15f;
    mat->emission = emission;
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(math::Euler(euler));
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    return go;
}

// The seed picks the bumps of the rock. Callers add the area index to a fixed base, so
// neighbouring mines get different seeds while a given mine gets the same seed on every build.
std::shared_ptr<engine::Mesh> Boulder(float radius, std::uint32_t seed, const Color& color) {
    engine::IcosphereSettings s;
    s.subdivisions = 1;
    s.radius = radius;
    s.noise = 0.22f;
    s.seed = seed;
    s.color = color;
    return engine::Primitives::Icosphere(s);
}

// The radial gauge of a pay-in pad: back ring, gold fill, remaining price and an icon.
struct Gauge {
    // Non-owning pointers to the parts a controller may change later. The disc, pale ring and
    // icons stay as built, so no handle to them is kept.
    engine::Image* fill = nullptr;
    engine::Text* cost = nullptr;
    engine::Text* title = nullptr;
};
// Parts are created from back to front: disc, pale ring, gold fill, then icons and texts. The
// canvas must be in place already, since everything is laid out around its middle.
Gauge BuildGauge(engine::Canvas* canvas, engine::Icon icon, const char* titleText) {
    Gauge g;
    Transform* root = canvas->transform();
    engine::Image* disc =
        UiFactory::CreateImage("Disc", root, engine::ShapeSprites::Get(engine::Shape::Circle), kGaugeBack);
    disc->rectTransform()->Place(Vec2(0.5f), Vec2(300.f), Vec2(0.f, 20.f));
    engine::Image* ring = UiFactory::CreateImage("Ring", root, engine::ShapeSprites::Get(engine::Shape::Ring),
                                                 Color(1.f, 1.f, 1.f, 0.35f));
    ring->rectTransform()->Place(Vec2(0.5f), Vec2(300.f), Vec2(0.f, 20.f));
    // Same size and place as the pale ring, so the growing gold arc covers it exactly.
    g.fill = UiFactory::CreateImage("Fill", root, engine::ShapeSprites::Get(engine::Shape::Ring), kGold,
                                    engine::ImageType::Filled);
    g.fill->fillMethod = engine::FillMethod::Radial360;
    g.fill->fillOrigin = engine::Image::kOrigin360Top;
    // Starts empty. The unlock or upgrade controller is given this image and drives the amount
    // from 0 (nothing paid) towards 1.
    g.fill->fillAmount = 0.f;
    g.fill->rectTransform()->Place(Vec2(0.5f), Vec2(300.f), Vec2(0.f, 20.f));
    engine::Image* ic = UiFactory::CreateImage("Icon", root, engine::IconSprites::Get(icon), Color(1.f));
    ic->rectTransform()->Place(Vec2(0.5f), Vec2(96.f), Vec2(0.f, 70.f));
    engine::Image* coin =
        UiFactory::CreateImage("Coin", root, engine::IconSprites::Get(engine::Icon::Money), kGold);
    coin->rectTransform()->Place(Vec2(0.5f), Vec2(46.f), Vec2(-62.f, -14.f));
    // The "0" is a placeholder until the pad's controller writes the price through Gauge::cost.
    g.cost = UiFactory::CreateText("Cost", root, "0", 64.f, Color(1.f), engine::TextAnchor::MiddleLeft);
    g.cost->rectTransform()->Place(Vec2(0.5f), Vec2(170.f, 70.f), Vec2(30.f, -14.f));
    g.cost->outlineWidth = 3.f;
    g.cost->outlineColor = kInk;
    g.title =
        UiFactory::CreateText("Title", root, titleText, 42.f, Color(1.f), engine::TextAnchor::MiddleCenter);
    g.title->rectTransform()->Place(Vec2(0.5f), Vec2(560.f, 60.f), Vec2(0.f, -170.f));
    g.title->outlineWidth = 3.f;
    g.title->outlineColor = kInk;
    return g;
}

// A trigger volume on the ground, for the player only.
engine::BoxCollider* GroundTrigger(GameObject* go, const Vec3& size) {
    // The layer is set on the object itself, so pads use a separate Trigger child and keep their
    // visuals off this layer.
    go->SetLayer(GameLayers::TriggerArea);
    auto* box = go->AddComponent<engine::BoxCollider>(size);
    // Raises the box by half its height so its bottom rests on the object's origin: a height of
    // 1.6 gives a centre at 0.8 and a span from 0 to 1.6.
    box->SetCenter(Vec3(0.f, size.y * 0.5f, 0.f));
    box->SetIsTrigger(true);
    return box;
}

// The open mine: a big ore rock with glowing veins, props and a lantern post.
GameObject* BuildOpenMine(Transform* spot, int index, const om::levels::PlanetLook& look) {
    // Returned active; Build switches it off at once and hands it to the area entry and to the
    // locked mine's controller. The index varies the seeds, the turn of the rock and the crystals,
    // so mines don't look alike.
    GameObject* mine = GameObject::Create("MiningArea", spot);
    Transform* t = mine->transform();
    const Color rock(0.52f, 0.46f, 0.50f, 1.f);
    Mesh("OreRock", t, Boulder(0.8f, 11u + index, rock), Color(1.f), Vec3(0.f, 0.45f, 0.f),
         Vec3(0.f, 30.f * index, 0.f), Vec3(1.f, 0.85f, 1.f));
    Mesh("OreRock2", t, Boulder(0.55f, 29u + index, rock), Color(0.9f), Vec3(0.55f, 0.3f, -0.35f));
    // Alternates by area: indices 0 and 2 take crystal, 1 and 3 take crystalAlt. The ore in the
    // cart uses the same colour.
    const Color crystal = index % 2 == 0 ? look.crystal : look.crystalAlt;
    // Crystal 0 is the tall one in the middle (radius 0, height 1.2, upright). The other six stand
    // on a ring of radius 0.5 at steps of about 51.4 degrees. For index 0, k = 2 lies at about
    // 102.9 degrees with height 0.8 + 0.15 * 2 = 1.1 and y = 0.85.
    for (int k = 0; k < 7; ++k) {
        const float a = (360.f / 7.f) * k + 15.f * index;
        const float r = k == 0 ? 0.f : 0.5f;
        const float h = k == 0 ? 1.2f : 0.8f + 0.15f * (k % 3);
        Vec3 p(std::sin(a * math::kDeg2Rad) * r, 0.85f + 0.1f * (k % 2) + (k == 0 ? 0.3f : 0.f),
               std::cos(a * math::kDeg2Rad) * r);
        // The tilt follows the crystal's angle so that it leans away from the middle: at a = 0
        // (towards +z) it is 28 degrees about x, at a = 90 (towards +x) it is -28 degrees about z.
        // Emission is 45% of the crystal colour, enough to glow without washing out the hue.
        Mesh("Crystal", t, engine::Primitives::Cone(k == 0 ? 0.26f : 0.19f, h, 5, crystal), Color(1.f), p,
             k == 0 ? Vec3(0.f)
                    : Vec3(28.f * std::cos(a * math::kDeg2Rad), 0.f, -28.f * std::sin(a * math::kDeg2Rad)),
             Vec3(1.f), Color(crystal.r * 0.45f, crystal.g * 0.45f, crystal.b * 0.45f, 1.f));
    }
    // Lantern post and a little mine cart full of ore.
    const Color wood(0.58f, 0.40f, 0.24f, 1.f);
    Mesh("Post", t, engine::Primitives::Cylinder(0.06f, 1.5f, 6, wood), Color(1.f),
         Vec3(-1.25f, 0.75f, 0.9f));
    Mesh("Lantern", t, engine::Primitives::Icosphere({.subdivisions = 1, .radius = 0.12f, .color = kGold}),
         Color(1.f), Vec3(-1.25f, 1.55f, 0.9f), Vec3(0.f), Vec3(1.f), Color(0.9f, 0.7f, 0.2f, 1.f));
    Mesh("Cart", t, engine::Primitives::Box(Vec3(0.6f, 0.32f, 0.42f), Color(0.45f, 0.47f, 0.55f, 1.f)),
         Color(1.f), Vec3(1.3f, 0.28f, 0.75f), Vec3(0.f, -20.f, 0.f));
    // The lumps are sunk slightly into the cart: its top is at 0.28 + 0.16 = 0.44, while a lump at
    // 0.5 with radius 0.13 reaches down to 0.37.
    for (int k = 0; k < 3; ++k)
        Mesh("CartOre", t,
             engine::Primitives::Icosphere({.subdivisions = 0, .radius = 0.13f, .color = crystal}),
             Color(1.f), Vec3(1.2f + 0.12f * k, 0.5f, 0.7f + 0.05f * k), Vec3(0.f), Vec3(1.f),
             Color(crystal.r * 0.3f, crystal.g * 0.3f, crystal.b * 0.3f, 1.f));
    return mine;
}

// The locked mine: boulders and a plank barrier over the entrance.
GameObject* BuildLockedMine(Transform* spot, int index) {
    // Stays active, unlike the open mine, so a fresh area shows the barrier. Build adds the
    // controller and the hint trigger to the returned root, which is why all pieces hang under one
    // object.
    GameObject* locked = GameObject::Create("LockedMine", spot);
    Transform* t = locked->transform();
    const Color stone(0.50f, 0.50f, 0.56f, 1.f);
    Mesh("Boulder", t, Boulder(0.8f, 101u + index, stone), Color(1.f), Vec3(0.f, 0.35f, 0.f));
    Mesh("Boulder2", t, Boulder(0.5f, 131u + index, stone), Color(0.9f), Vec3(0.7f, 0.25f, 0.3f));
    Mesh("Boulder3", t, Boulder(0.45f, 151u + index, stone), Color(0.85f), Vec3(-0.6f, 0.2f, -0.45f));
    const Color plank(0.64f, 0.45f, 0.26f, 1.f);
    Mesh("PlankA", t, engine::Primitives::Box(Vec3(2.0f, 0.16f, 0.08f), plank), Color(1.f),
         Vec3(0.f, 0.8f, -0.95f), Vec3(0.f, 0.f, 22.f));
    // Set 0.02 behind PlankA along z so the faces of the crossed planks don't share a plane and
    // flicker where they overlap.
    Mesh("PlankB", t, engine::Primitives::Box(Vec3(2.0f, 0.16f, 0.08f), plank), Color(1.f),
         Vec3(0.f, 0.8f, -0.97f), Vec3(0.f, 0.f, -22.f));
    return locked;
}

// Registers one effect per ParticleTypes value used here; each lambda holds only the settings that
// make that effect differ.
void BuildParticles(Transform* parent) {
    ParticleManager* manager = ParticlePrefabs::CreateManager(parent);
    auto add = [manager](ParticleTypes type, auto&& configure) {
        ParticlePrefabs::Add(*manager, type, configure);
    };
    add(ParticleTypes::FootStepSmoke, [](engine::ParticleSystem& ps) {
        ps.duration = 0.5f;
        ps.bursts = {{0.f, 6, 1, 0.1f}};
        ps.startLifetime = {0.35f, 0.6f};
        ps.startSpeed = {0.4f, 0.9f};
        ps.startSize = {0.18f, 0.32f};
        ps.startColor =
            engine::MinMaxColor(Color(0.95f, 0.93f, 0.88f, 0.7f), Color(0.85f, 0.82f, 0.78f, 0.5f));
        ps.shape = engine::EmitShape::Hemisphere;
        ps.shapeRadius = 0.15f;
        ps.drag = 2.f;
        // Puffs swell while they fade: one that starts at size 0.3 goes from 0.18 to 0.42 over its
        // life as its alpha drops to 0.
        ps.sizeOverLifetime.keys = {{0.f, 0.6f}, {1.f, 1.4f}};
        ps.colorOverLifetime.keys = {{0.f, Color(1.f)}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    });
    add(ParticleTypes::WorkerAxeSparkle, [](engine::ParticleSystem& ps) {
        ps.duration = 0.3f;
        ps.bursts = {{0.f, 10, 1, 0.1f}};
        ps.startLifetime = {0.2f, 0.4f};
        ps.startSpeed = {1.5f, 3.f};
        ps.startSize = {0.05f, 0.1f};
        ps.startColor = engine::MinMaxColor(Color(1.f, 0.92f, 0.45f, 1.f), Color(1.f, 0.6f, 0.2f, 1.f));
        ps.shape = engine::EmitShape::Sphere;
        ps.shapeRadius = 0.05f;
        ps.gravityModifier = 0.4f;
        ps.blend = engine::BlendMode::Additive;
        ps.colorOverLifetime.keys = {{0.f, Color(1.f)}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    });
    add(ParticleTypes::LevelUp, [](engine::ParticleSystem& ps) {
        ps.duration = 1.f;
        // Two bursts, 30 particles at once and 20 more after 0.15 s, so the effect reads as a
        // double pop. Both fall well inside the duration of 1 s.
        ps.bursts = {{0.f, 30, 1, 0.1f}, {0.15f, 20, 1, 0.1f}};
        ps.startLifetime = {0.6f, 1.0f};
        ps.startSpeed = {2.f, 4.f};
        ps.startSize = {0.12f, 0.24f};
        ps.startColor = engine::MinMaxColor(Color(1.f, 0.85f, 0.3f, 1.f), Color(0.5f, 0.95f, 1.f, 1.f));
        ps.shape = engine::EmitShape::Cone;
        ps.shapeAngle = 35.f;
        ps.shapeRadius = 0.4f;
        ps.drag = 1.2f;
        ps.blend = engine::BlendMode::Additive;
        // Full colour is held for 70% of a particle's life and fades only after that: with a
        // lifetime of 1 s the fade starts at 0.7 s.
        ps.colorOverLifetime.keys = {{0.f, Color(1.f)}, {0.7f, Color(1.f)}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    });
}

// The no-worker popup over the HUD: a dark pill with a lock icon and the message.
MiningAreaInfoController* BuildInfoPopup(const BaseLevelContext& ctx) {
    // Without a HUD canvas the popup is still built, with a null parent, instead of being skipped.
    Transform* hud = ctx.hud.canvas ? ctx.hud.canvas->transform() : nullptr;
    engine::RectTransform* hostRect = UiFactory::CreateRect("MiningAreaInfo", hud);
    hostRect->Stretch();
    GameObject* host = hostRect->gameObject();
    // The controller sits on the stretched host and not on the panel. The panel is deactivated
    // below, and a component on it would go inactive too.
    auto* info = host->AddComponent<MiningAreaInfoController>();
    engine::Image* panel = UiFactory::CreatePanel("InfoPopup", host->transform(), kInk);
    panel->rectTransform()->Place(Vec2(0.5f), Vec2(780.f, 160.f));
    engine::Image* lock = UiFactory::CreateImage("Lock", panel->transform(),
                                                 engine::IconSprites::Get(engine::Icon::Lock), kGold);
    lock->rectTransform()->Place(Vec2(0.f, 0.5f), Vec2(70.f), Vec2(70.f, 0.f));
    engine::Text* text = UiFactory::CreateText("InfoText", panel->transform(), "", 42.f, Color(1.f),
                                               engine::TextAnchor::MiddleCenter);
    text->rectTransform()->SetAnchors(Vec2(0.f), Vec2(1.f));
    // The left inset is much wider than the right one (120 against 24) to keep the message clear
    // of the lock icon.
    text->rectTransform()->SetOffsetMin(Vec2(120.f, 10.f));
    text->rectTransform()->SetOffsetMax(Vec2(-24.f, -10.f));
    info->infoChildTransform.Reset(panel->transform());
    info->infoChildRectTransform.Reset(panel->rectTransform());
    info->infoText.Reset(text);
    info->offset = Vec3(0.f, 170.f, 0.f);
    info->noWorkerInfoString = "NO WORKERS YET!\nFree one from a cage";
    // Hidden twice over, by zero scale and by being inactive, so showing it takes both activation
    // and a scale above zero.
    panel->transform()->SetLocalScale(Vec3(0.f));
    panel->gameObject()->SetActive(false);
    return info;
}

// A neon sign on a post beside the jump pad, typing "SPACE  JUMP".
void BuildJumpLabel(const BaseLevelContext& ctx) {
    Transform* pad = ctx.spots->Find("Spot_JumpPad");
    // A layout without a jump pad spot gets no sign.
    if (!pad) return;
    // The direction from the world origin serves as up, which takes the planet's centre to be at
    // the origin. The dig spots and workers below rely on the same thing.
    const Vec3 up = glm::normalize(pad->position());
    const Vec3 south = SouthAt(up);
    // Perpendicular to both up and south, so it runs along the ground; the sign is moved 1.9 units
    // this way to stand beside the pad and not on it.
    const Vec3 side = glm::normalize(glm::cross(up, south));
    GameObject* sign = GameObject::Create("JumpLabel", pad);
    sign->transform()->SetPositionAndRotation(pad->position() + side * 1.9f, math::LookRotation(-south, up));
    const Color post(0.30f, 0.32f, 0.42f, 1.f);
    Mesh("Post", sign->transform(), engine::Primitives::Cylinder(0.07f, 1.1f, 6, post), Color(1.f),
         Vec3(0.f, 0.55f, 0.f));
    Mesh("Board", sign->transform(), engine::Primitives::Box(Vec3(2.1f, 0.62f, 0.1f), kInk), Color(1.f),
         Vec3(0.f, 1.35f, 0.f));
    engine::Canvas* c = UiFactory::CreateCanvas("LabelCanvas", 0, engine::CanvasRenderMode::WorldSpace);
    // Parented without keeping the world pose, so the local position, rotation and scale set next
    // are relative to the sign.
    c->transform()->SetParent(sign->transform(), false);
    c->rectTransform()->SetSizeDelta(Vec2(400.f, 110.f));
    // The board's front faces the way the camera looks from; the canvas sits just in front of it.
    c->transform()->SetLocalPosition(Vec3(0.f, 1.35f, 0.07f));
    c->transform()->SetLocalRotation(math::Euler(0.f, 180.f, 0.f));
    // Turns canvas units into world units: 400 x 110 becomes 2.0 x 0.55, which fits on the 2.1 x
    // 0.62 board.
    c->transform()->SetLocalScale(Vec3(0.005f));
    c->dynamicPixelsPerUnit = 1.5f;  // glyph pixels per canvas unit: these labels are small on screen
    engine::Text* text =
        UiFactory::CreateText("Label", c->transform(), "", 50.f, Color(0.45f, 1.f, 0.95f, 1.f));
    text->rectTransform()->Stretch();
    text->outlineWidth = 3.f;
    text->outlineColor = Color(0.05f, 0.25f, 0.35f, 1.f);
    // The text starts empty, and the controller gets the reference to write the letters into it.
    text->gameObject()->AddComponent<InfoPanelUIEffectController>()->uiText.Reset(text);
}

void BuildOfflineSummary(const BaseLevelContext&) {
    // Its own canvas, over the HUD and the start panel, so it reads clearly at once.
    engine::Canvas* canvas = UiFactory::CreateCanvas("OfflineGainSummary", 25);
    GameObject* host = canvas->gameObject();
    auto* summary = host->AddComponent<OfflineGainSummary>();
    engine::Image* card =
        UiFactory::CreatePanel("Card", host->transform(), Color(0.10f, 0.12f, 0.28f, 0.96f));
    card->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(800.f, 360.f), Vec2(0.f, -560.f));
    engine::Text* title =
        UiFactory::CreateText("Title", card->transform(), "WHILE YOU WERE AWAY", 50.f, kGold);
    title->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(740.f, 70.f), Vec2(0.f, -30.f));
    title->outlineWidth = 3.f;
    title->outlineColor = kInk;
    engine::Image* gem =
        UiFactory::CreateImage("Gem", card->transform(), engine::IconSprites::Get(engine::Icon::Diamond),
                               Color(0.45f, 0.92f, 1.f, 1.f));
    gem->rectTransform()->Place(Vec2(0.5f), Vec2(84.f), Vec2(-300.f, 0.f));
    engine::Text* pieces = UiFactory::CreateText("Pieces", card->transform(), "", 56.f, Color(1.f));
    pieces->rectTransform()->Place(Vec2(0.5f), Vec2(600.f, 80.f), Vec2(40.f, 0.f));
    pieces->outlineWidth = 3.f;
    pieces->outlineColor = kInk;
    engine::Text* time =
        UiFactory::CreateText("Time", card->transform(), "", 40.f, Color(0.80f, 0.85f, 1.f, 1.f));
    time->rectTransform()->Place(Vec2(0.5f, 0.f), Vec2(740.f, 60.f), Vec2(0.f, 40.f));
    // A glance, not a dialog: presses go through to the joystick and the start panel.
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(card), static_cast<engine::Graphic*>(title),
                               static_cast<engine::Graphic*>(gem), static_cast<engine::Graphic*>(pieces),
                               static_cast<engine::Graphic*>(time)})
        g->raycastTarget = false;
    summary->panel.Reset(card->transform());
    summary->piecesText.Reset(pieces);
    summary->timeText.Reset(time);
    // Only the card is hidden. The canvas object carrying OfflineGainSummary stays active, so the
    // component can still run and bring up the card through its panel reference.
    card->gameObject()->SetActive(false);
}

}  // namespace

namespace BaseLevelEconomy {

// Each call creates a new set of objects and doesn't look for an earlier one, so call it once per
// scene, after the planet and its spots exist.
void Build(const BaseLevelContext& ctx) {
    // Checked before anything is created, so a failure leaves no half-built economy. Other gaps,
    // such as a missing HUD or a single missing spot, are handled where they occur.
    if (!ctx.layout || !ctx.planetObject || !ctx.spots) {
        engine::Log::Error("BaseLevelEconomy: the scene context is incomplete; no economy is built");
        return;
    }
    const BaseLevelLayout& layout = *ctx.layout;
    Transform* planet = ctx.planetObject->transform();
    const float R = BaseLevelScene::kPlanetRadius;
    om::levels::PlanetLook look;  // crystal colours for the ore
    // Other planets keep the default colours of PlanetLook.
    if (ctx.planet == PlanetType::PLANET_2) {
        look.crystal = Color(0.45f, 1.f, 0.86f, 1.f);
        look.crystalAlt = Color(1.f, 0.62f, 0.36f, 1.f);
    }

    BuildParticles(nullptr);
    BuildInfoPopup(ctx);

    // --- the manager and the scene layout of its areas
    GameObject* managerObj = GameObject::Create("MineAreaManager");
    auto* manager = managerObj->AddComponent<MineAreaManager>();
    // The upgrade pad below receives this same pointer, so the manager and the pad work on one
    // data object.
    manager->MiningAreaData = DataAssets::Get<MiningAreaData>(layout.miningAreaData);
    PlanetAreaSettingsHolder holder;
    holder.Planet = std::string(EnumName(ctx.planet));
    holder.PlanetType = ctx.planet;

    // At least one dig spot, because the count divides 360 degrees below: a layout value of 0 or
    // less acts as 1.
    const int spotsPerArea = std::max(1, layout.digSpotsPerArea);
    int index = 0;
    for (const BaseMiningAreaLayout& a : layout.miningAreas) {
        Transform* spot = ctx.Spot(a.mineSpot);
        // An area without a mine spot is dropped entirely and doesn't advance index. If the second
        // of three areas is skipped, the third is built with index 1.
        if (!spot) continue;
        MiningPointsSettings area;
        area.Area = std::string(EnumName(a.MiningAreaType));
        area.MiningAreaType = a.MiningAreaType;
        GameObject* open = BuildOpenMine(spot, index, look);
        // Open and locked mine share the spot, so the open one must start hidden or both would
        // show inside each other.
        open->SetActive(false);
        area.MiningArea.Reset(open);

        // Dig spots on a ring round the ore rock, on the surface, each facing the rock.
        const Vec3 centre = spot->position();
        for (int k = 0; k < spotsPerArea; ++k) {
            // Even steps round the rock with a fixed turn of 20 degrees: four spots land at 20,
            // 110, 200 and 290 degrees.
            const float ang = (360.f / static_cast<float>(spotsPerArea)) * static_cast<float>(k) + 20.f;
            const Vec3 local(std::sin(ang * math::kDeg2Rad) * layout.digSpotRingRadius, 0.f,
                             std::cos(ang * math::kDeg2Rad) * layout.digSpotRingRadius);
            // The ring is flat in the spot's own space while the ground is curved, so its points
            // are off the surface. Only their direction from the centre is kept, and multiplying
            // it by R puts each dig spot back on the sphere.
            const Vec3 up = glm::normalize(spot->TransformPoint(local));
            GameObject* dig = GameObject::Create("DigSpot_" + std::to_string(k), spot);
            const Vec3 pos = up * R;
            Vec3 toRock = centre - pos;
            // Removes the part of the direction that points up or down, so a worker here turns
            // towards the rock but stays upright. SafeNormalize then covers a ring radius of 0,
            // where nothing is left to normalise.
            toRock -= up * glm::dot(toRock, up);
            dig->transform()->SetPositionAndRotation(pos,
                                                     math::LookRotation(math::SafeNormalize(toRock), up));
            area.MiningAreaPoints.emplace_back(dig->transform());
        }

        // The locked look, with the no-worker hint while nobody has been rescued.
        GameObject* locked = BuildLockedMine(spot, index);
        auto* lockedCtl = locked->AddComponent<MineLockedAreaController>();
        auto* detector = GroundTrigger(locked, Vec3(3.2f, 2.f, 3.2f));
        // Off at first; the locked mine's controller holds the collider and can switch the
        // detection on.
        detector->SetEnabled(false);
        lockedCtl->infoDetectorCollider.Reset(detector);
        lockedCtl->mineAreaTransform.Reset(spot);
        lockedCtl->openMine.Reset(open);

        // --- the pay-in pad of this area
        if (Transform* padSpot = ctx.Spot(a.payInSpot)) {
            // A missing pay-in spot only costs the area its pad; its mine and dig spots are still
            // registered with the manager.
            GameObject* padRoot = GameObject::Create("PayIn_" + area.Area, padSpot);
            Mesh("Ring", padRoot->transform(), engine::Primitives::Torus(1.05f, 0.08f, 24, 6, kGold),
                 Color(1.f), Vec3(0.f, 0.1f, 0.f), Vec3(0.f), Vec3(1.f), Color(0.35f, 0.25f, 0.05f, 1.f));
            // At this scale the 300 unit gauge is about 1.74 units across, which fits in the
            // ring's opening of 2 * (1.05 - 0.08) = 1.94.
            engine::Canvas* canvas =
                FlatCanvas("PayInCanvas", padRoot->transform(), 0.16f, Vec2(600.f, 440.f), 0.0058f);
            // Unlike the jump label's canvas, this keeps its world pose when parented, so the flat
            // placement made by FlatCanvas survives.
            canvas->transform()->SetParent(padRoot->transform(), true);
            Gauge gauge = BuildGauge(canvas, engine::Icon::Unlock, "NEW MINE");
            GameObject* trigger = GameObject::Create("Trigger", padRoot->transform());
            GroundTrigger(trigger, Vec3(1.9f, 1.6f, 1.9f));
            auto* unlock = trigger->AddComponent<MiningUnlockTriggerController>();
            unlock->miningAreaType = a.MiningAreaType;
            unlock->areaCost = a.areaCost;
            unlock->transactionDuration = layout.transactionDuration;
            // The root of the whole pad, so the controller can treat ring, canvas and trigger as
            // one.
            unlock->parentTransform.Reset(padRoot->transform());
            unlock->fillImage.Reset(gauge.fill);
            unlock->costText.Reset(gauge.cost);
        }
        // The area is complete here and is moved, so it must not be read afterwards. Entries keep
        // the layout's order, without the skipped ones.
        holder.MiningPointsSettings.push_back(std::move(area));
        ++index;
    }
    // Added after the loop because the holder is moved into the manager; areas put into the local
    // holder later would be lost.
    manager->MineAreaVariables.PlanetAreaSettingsHolders.push_back(std::move(holder));

    // --- the mining level pad
    if (Transform* upSpot = ctx.Spot(layout.upgradeSpot)) {
        GameObject* padRoot = GameObject::Create("MiningUpgrade", upSpot);
        Mesh("Ring", padRoot->transform(),
             engine::Primitives::Torus(1.05f, 0.08f, 24, 6, Color(0.45f, 0.9f, 1.f, 1.f)), Color(1.f),
             Vec3(0.f, 0.1f, 0.f), Vec3(0.f), Vec3(1.f), Color(0.1f, 0.3f, 0.4f, 1.f));
        engine::Canvas* canvas =
            FlatCanvas("UpgradeCanvas", padRoot->transform(), 0.16f, Vec2(600.f, 440.f), 0.0058f);
        canvas->transform()->SetParent(padRoot->transform(), true);
        Gauge gauge = BuildGauge(canvas, engine::Icon::ArrowUp, "LEVEL 1 MINING AREA");
        GameObject* trigger = GameObject::Create("Trigger", padRoot->transform());
        GroundTrigger(trigger, Vec3(1.9f, 1.6f, 1.9f));
        auto* upgrade = trigger->AddComponent<MiningUpgradeTriggerArea>();
        upgrade->miningAreaData = manager->MiningAreaData;
        upgrade->transactionDuration = layout.transactionDuration;
        upgrade->fillImage.Reset(gauge.fill);
        upgrade->costText.Reset(gauge.cost);
        // Here the title is handed over too, as it names a level that can change. The pay-in pads
        // keep their fixed title.
        upgrade->levelInfoText.Reset(gauge.title);
    }

    // --- the crew: inactive until the manager hands them a dig spot
    ::WorkerData* workerData = DataAssets::Get<WorkerData>(layout.workerData);
    // May be null when the layout has no stack spot. The workers then start round math::Up, and
    // their controllers get the null reference.
    Transform* stack = ctx.Spot(layout.stackSpot);
    for (int i = 0; i < layout.workerSlots; ++i) {
        GameObject* root = GameObject::Create("Worker_" + std::to_string(i));
        root->SetLayer(GameLayers::Worker);
        // Idle workers without a spot wait by the stack area.
        const Vec3 up = stack ? glm::normalize(stack->position()) : math::Up;
        // Spreads the crew sideways in four places at -0.6, -0.2, 0.2 and 0.6. The pattern
        // repeats, so worker 4 starts where worker 0 does, which is harmless while they are
        // inactive.
        const Vec3 side =
            glm::normalize(glm::cross(up, math::Right)) * (0.4f * static_cast<float>(i % 4) - 0.6f);
        // The sideways step leaves the sphere, so the point is projected back and then raised by
        // the stand offset.
        const Vec3 pos = glm::normalize(up * R + side) * (R + kWorkerStandOffset);
        root->transform()->SetPositionAndRotation(pos, math::FromToRotation(math::Up, glm::normalize(pos)));
        auto* rb = root->AddComponent<engine::Rigidbody>();
        // World gravity pulls in one fixed direction, while down on the planet is towards its
        // centre. The controller gets the centre and the ground layer below to deal with that.
        rb->SetUseGravity(false);
        rb->SetMass(1.f);
        // Keeps contacts from tipping the worker over; its upright pose on the sphere has to be
        // set by code.
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        root->AddComponent<engine::CapsuleCollider>(0.26f, kWorkerStandOffset * 2.f);

        WorkerModel model = WorkerModel::Build(i);
        model.root->transform()->SetParent(root->transform(), false);
        // The root floats one stand offset above the ground, so the model is lowered by the same
        // amount to put its feet on the surface.
        model.root->transform()->SetLocalPosition(Vec3(0.f, -kWorkerStandOffset, 0.f));
        auto* events = model.model->AddComponent<WorkerAnimationEvents>();
        events->sparklePoint.Reset(model.sparklePoint);

        auto* worker = root->AddComponent<WorkerController>();
        worker->WorkerData = workerData;
        worker->WorkerAnimator.Reset(model.animator);
        worker->WorkerModelTransform.Reset(model.root->transform());
        worker->Rb.Reset(rb);
        worker->MineStackArea.Reset(stack);
        // A mask with one bit set, not the layer number: layer 3, for example, would give 8.
        worker->sphereLayer = static_cast<int>(engine::LayerMask::Bit(GameLayers::Planet));
        worker->sphereCenter.Reset(planet);
        worker->standOffset = kWorkerStandOffset;
        // Switched off only once all components and references are in place, so the worker is
        // fully wired when it is first activated.
        root->SetActive(false);
        // Inactive workers are listed too; this list is how the manager reaches them. Its order is
        // the slot order.
        manager->WorkerControllers.emplace_back(worker);
    }

    BuildJumpLabel(ctx);
    BuildOfflineSummary(ctx);
}

}  // namespace BaseLevelEconomy
