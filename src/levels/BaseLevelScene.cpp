/*
 * Puts together a base level for one planet. The registered scene functions pick the planet, and
 * Build then runs from top to bottom: sky and managers, the planet with its spots, light, player,
 * cameras, cable, rocket, HUD, and last the economy, areas and panels that use the finished
 * pieces. Later steps find earlier ones by object path or through the camera controller's lists,
 * so the order matters. The look comes from mood values in code, the spot positions from a layout
 * asset.
 */
#include "levels/BaseLevelScene.h"

#include <algorithm>

#include "core/CoreScenes.h"
#include "core/TAGS.h"
#include "base/player/BaseLevelCameraController.h"
#include "base/player/GravityAttractor.h"
#include "base/player/PlayerSideLighting.h"
#include "base/player/RopeBaseLevelController.h"
#include "base/player/RopeTrailController.h"
#include "levels/BaseLevelAreas.h"
#include "levels/BaseLevelEconomy.h"
#include "levels/BaseLevelRocket.h"
#include "levels/GameLayers.h"
#include "levels/BaseLevelPanels.h"
#include "levels/prefabs/BaseLevelHud.h"
#include "levels/prefabs/FlowPanels.h"
#include "platform/ui/Text.h"
#include "levels/prefabs/PlayerBasePrefab.h"
#include "core/DataAssets.h"
#include "levels/prefabs/FollowCamera.h"
#include "levels/prefabs/TutorialPrefabs.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/fx/Rope.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "ui/GameSounds.h"

using engine::GameObject;
using engine::Vec3;
using om::levels::PlanetArt;
using om::levels::PlanetSpot;

namespace {

GameObject* SpotObject(const PlanetSpot& spot, engine::Transform* planet, float radius,
                       const engine::Color& padColor) {
    GameObject* go = GameObject::Create("Spot_" + spot.name, planet);
    // The direction scaled by the radius puts the spot on the surface, and the turn stands it
    // upright there, so its children can use local y as height.
    go->transform()->SetLocalPosition(spot.direction * radius);
    go->transform()->SetLocalRotation(PlanetArt::Upright(spot.direction));
    if (spot.name == "PlayerStart") return go;
    // A flat paved pad shows where the area will stand.
    auto padMat = engine::Material::Create(padColor);
    padMat->smoothness = 0.1f;
    // The pad grows with the clearance up to a limit: a clearance of 2 gives a radius of 1.2,
    // while 3 would give 1.8 and is held at 1.6.
    const float r = std::min(spot.clearance * 0.6f, 1.6f);
    auto pad = engine::Primitives::Cylinder(r, 0.12f, 10);
    auto* padObj = GameObject::Create("Pad", go->transform());
    padObj->transform()->SetLocalPosition(Vec3(0.f, 0.02f, 0.f));
    auto* pr = padObj->AddComponent<engine::MeshRenderer>(pad, padMat);
    pr->castShadows = false;
    return go;
}

// A planet's look at a glance: sky, sun, ground palette and decoration.
struct PlanetMood {
    // The green mood leaves some fields at their defaults, such as the sun's yaw and intensity, so
    // editing a default here or in PlanetLook can change that planet.
    engine::Color skyTop, skyHorizon, skyBottom, ambientSky, ambientGround;
    engine::Color sun;
    float sunIntensity = 1.15f;
    float sunYaw = -35.f;
    engine::Color pad;
    // Must not be zero, because the star generator would then give nothing but zeros.
    std::uint32_t starSeed = 2166136261u;
    om::levels::PlanetLook look;
};

const PlanetMood& MoodOf(PlanetType planet) {
    using engine::Color;
    // Each mood is filled once, on the first call, and lives until the program ends, so the
    // reference handed out stays valid for the caller.
    static const PlanetMood green = [] {
        PlanetMood m;
        m.skyTop = Color(0.10f, 0.13f, 0.34f, 1.f);
        m.skyHorizon = Color(0.45f, 0.36f, 0.66f, 1.f);
        m.skyBottom = Color(0.18f, 0.16f, 0.40f, 1.f);
        m.ambientSky = Color(0.72f, 0.74f, 0.92f, 1.f);
        m.ambientGround = Color(0.40f, 0.34f, 0.46f, 1.f);
        m.sun = Color(1.f, 0.95f, 0.86f, 1.f);
        m.pad = Color(0.80f, 0.78f, 0.70f, 1.f);
        m.look.rocks = 42;
        m.look.crystalClusters = 18;
        m.look.trees = 26;
        m.look.bushes = 40;
        m.look.tufts = 160;
        return m;
    }();
    // The second planet: a frosty violet world under a teal dusk, with
    // spiky blue pines, many more crystals and no flowers.
    static const PlanetMood frost = [] {
        PlanetMood m;
        m.skyTop = Color(0.03f, 0.12f, 0.20f, 1.f);
        m.skyHorizon = Color(0.16f, 0.52f, 0.58f, 1.f);
        m.skyBottom = Color(0.05f, 0.20f, 0.28f, 1.f);
        m.ambientSky = Color(0.70f, 0.86f, 0.92f, 1.f);
        m.ambientGround = Color(0.36f, 0.30f, 0.48f, 1.f);
        m.sun = Color(0.86f, 0.94f, 1.f, 1.f);
        m.sunIntensity = 1.1f;
        m.sunYaw = 40.f;
        m.pad = Color(0.62f, 0.66f, 0.80f, 1.f);
        m.starSeed = 977u;
        auto& l = m.look;
        l.seed = 23;
        l.grassLow = Color(0.56f, 0.46f, 0.80f, 1.f);
        l.grassHigh = Color(0.78f, 0.74f, 0.95f, 1.f);
        l.sand = Color(0.90f, 0.95f, 1.f, 1.f);
        l.rock = Color(0.36f, 0.40f, 0.58f, 1.f);
        l.crystal = Color(0.45f, 1.f, 0.86f, 1.f);
        l.crystalAlt = Color(1.f, 0.62f, 0.36f, 1.f);
        l.leaves = Color(0.26f, 0.50f, 0.78f, 1.f);
        l.flowers = Color(0.95f, 0.98f, 1.f, 1.f);
        l.terrainNoise = 0.03f;
        l.terrainFrequency = 3.4f;
        l.spireTrees = true;
        l.rocks = 30;
        l.crystalClusters = 34;
        l.trees = 22;
        l.bushes = 18;
        l.tufts = 90;
        return m;
    }();
    // Planets other than PLANET_2 fall back to the green mood; SceneName falls back in the same
    // way.
    return planet == PlanetType::PLANET_2 ? frost : green;
}

void SetSpaceMood(const PlanetMood& mood) {
    using engine::RenderSettings;
    RenderSettings::skyTop = mood.skyTop;
    RenderSettings::skyHorizon = mood.skyHorizon;
    RenderSettings::skyBottom = mood.skyBottom;
    RenderSettings::ambientSky = mood.ambientSky;
    RenderSettings::ambientGround = mood.ambientGround;
    RenderSettings::ambientIntensity = 0.95f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 40.f;
}

// A small field of stars: one merged mesh far out, unlit.
void AddStars(engine::Transform* parent, std::uint32_t seed) {
    auto stars = std::make_shared<engine::Mesh>();
    std::uint32_t s = seed;
    auto next = [&s] {
        // A xorshift step, so the same seed gives the same sky each time. Starting from zero it
        // would stay at zero, and all 220 stars would land on one point straight down, since z
        // becomes -1 and the ring radius 0.
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s % 10000u) / 10000.f;
    };
    for (int i = 0; i < 220; ++i) {
        // An even spread of z with an even angle covers the sphere without crowding at the poles.
        // The draws happen in the order written, so adding or moving a call to next changes the
        // whole sky for a given seed.
        float z = next() * 2.f - 1.f, a = next() * 6.2831853f;
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        Vec3 d(r * std::cos(a), z, r * std::sin(a));
        float size = 0.35f + next() * 0.6f;
        float warm = next();
        engine::Color c(0.85f + 0.15f * warm, 0.88f, 1.f - 0.2f * warm, 1.f);
        auto star = engine::Primitives::Icosphere({.subdivisions = 0, .radius = size, .color = c});
        stars->Append(*star, engine::math::TRS(d * 120.f, engine::math::Identity, Vec3(1.f)));
    }
    stars->MarkChanged();
    auto mat = engine::Material::Create();
    mat->unlit = true;
    auto* go = GameObject::Create("Stars", parent);
    auto* r = go->AddComponent<engine::MeshRenderer>(stars, mat);
    r->castShadows = false;
    r->receiveShadows = false;
}

// The pop-up panels and the level's flow panels; the HUD's stick joins the in-game panel.
void BaseLevelFlow(engine::Transform* player, const BaseLevelHud& hud) {
    BaseLevelPanels::Build(player);
    FlowPanels::Build(LevelType::BASE, hud.joystick);
    // The effect goes on the money text's parent, so it is skipped when the HUD has no such text.
    if (hud.moneyText) FlowPanels::AddHudEffect(hud.moneyText->transform()->parent());
}

}  // namespace

std::vector<PlanetSpot> BaseLevelScene::Spots(PlanetType planet) {
    std::vector<PlanetSpot> out;
    for (const BaseSpotLayout& s : BaseLevelLayout::For(planet).spots)
        out.push_back({s.name, PlanetArt::Direction(s.polar, s.azimuth), s.clearance});
    return out;
}

const char* BaseLevelScene::SceneName(PlanetType planet) {
    // These strings must match the ones given to Register, or the scene cannot be found by this
    // name.
    return planet == PlanetType::PLANET_2 ? "BaseLevel_2" : "BaseLevel_1";
}

void BaseLevelScene::Register(engine::SceneManager& scenes) {
    scenes.Register("BaseLevel_1", &BaseLevelScene::BuildBaseLevel1);
    scenes.Register("BaseLevel_2", &BaseLevelScene::BuildBaseLevel2);
}

void BaseLevelScene::BuildBaseLevel1(engine::Scene&) {
    Build(PlanetType::PLANET_1);
}

void BaseLevelScene::BuildBaseLevel2(engine::Scene&) {
    Build(PlanetType::PLANET_2);
}

engine::Transform* BaseLevelContext::Spot(const std::string& name) const {
    // Takes the bare name, so "Rocket" looks for "Spot_Rocket". A missing spot is logged and gives
    // null, which the caller has to check.
    engine::Transform* t = spots ? spots->Find("Spot_" + name) : nullptr;
    if (!t) engine::Log::Error("Base level: the layout of {} has no spot \"{}\"", EnumName(planet), name);
    return t;
}

void BaseLevelScene::Build(PlanetType planetType) {
    GameSounds::PlayMusic(MusicKind::Base);
    GameLayers::Setup();
    const PlanetMood& mood = MoodOf(planetType);
    SetSpaceMood(mood);
    CoreScenes::AddLevelManagers(LevelType::BASE);
    const float R = kPlanetRadius;

    // --- planet: the walkable sphere, its gravity and its look
    GameObject* planet = GameObject::Create("Planet");
    planet->SetTag(std::string(TAGS::PLANET));
    planet->SetLayer(GameLayers::Planet);
    planet->AddComponent<GravityAttractor>();
    planet->AddComponent<engine::SphereCollider>(R);
    const auto spots = Spots(planetType);
    // Copied because the mood is shared and const. The radius is set from R so that the drawn
    // ground and the collider agree.
    om::levels::PlanetLook look = mood.look;
    look.radius = R;
    PlanetArt::Build(planet->transform(), look, spots);
    // "Spots" and "Spot_" plus the spot's name form the paths that the cable and the rocket search
    // for, and BaseLevelContext::Spot uses the same prefix. Renaming either breaks those lookups.
    GameObject* spotRoot = GameObject::Create("Spots", planet->transform());
    for (const auto& s : spots) SpotObject(s, spotRoot->transform(), R, mood.pad);

    AddStars(nullptr, mood.starSeed);

    // --- light: a warm sun from above and to the side, soft shadows
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = mood.sunIntensity;
    light->color = mood.sun;
    // The same pitch and yaw are passed to PlayerSideLighting below, so a change has to be made in
    // both places.
    sun->transform()->SetRotation(engine::math::Euler(52.f, mood.sunYaw, 0.f));

    // --- player at the top of the planet
    PlayerBasePrefab::Settings ps;
    ps.sphereCenter = planet->transform();
    PlayerBasePrefab player = PlayerBasePrefab::Build(ps);
    // The start is straight up from the world origin, where the planet stands, with an extra 0.05
    // so the player begins just above standing height and not in the ground.
    player.root->transform()->SetPosition(Vec3(0.f, R + PlayerBasePrefab::kStandHeight + 0.05f, 0.f));
    // The sun keeps its angle to the player, so no side of the tiny planet falls into night.
    PlayerSideLighting::Attach(light, player.root->transform(), planet->transform(),
                               Vec3(52.f, mood.sunYaw, 0.f));

    // --- cameras: 0 follows the player, 1 the wide path view, 2 the sequence view
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 52.f;
    cam->farClipPlane = 400.f;
    auto* brain = camObj->AddComponent<engine::CameraBrain>();
    brain->defaultBlend = {engine::BlendStyle::EaseInOut, 1.2f};

    auto* cameras = BaseLevelCameraController::Instance();
    auto makeCam = [&](const char* name, int priority, engine::Transform* follow, const Vec3& offset,
                       float damping) {
        GameObject* go = om::levels::FollowCamera(name, priority, follow, offset, damping,
                                                  engine::FollowBinding::TargetLocal, 52.f);
        // Both lists grow together, so one index means the same camera in each. The rocket builder
        // takes entry 2, for example, so the calls below must keep their order.
        cameras->cmCams.emplace_back(go);
        cameras->virtualCameraComponents.emplace_back(go->GetComponent<engine::VirtualCamera>());
        return go;
    };
    makeCam("CM_Follow", 10, player.root->transform(), Vec3(0.f, 8.5f, -7.f), 0.3f);
    GameObject* pathCam = makeCam("CM_Path", 20, player.root->transform(), Vec3(0.f, 22.f, -18.f), 0.8f);
    GameObject* sequenceCam = makeCam("CM_Sequence", 30, planet->transform(), Vec3(0.f, 34.f, -30.f), 1.0f);
    // A gain of 0 keeps this view still until something raises it.
    sequenceCam->AddComponent<engine::CameraNoise>()->amplitudeGain = 0.f;
    // The two views with higher priority start switched off, leaving the follow view as the only
    // active one of the three.
    pathCam->SetActive(false);
    sequenceCam->SetActive(false);

    // --- the jump pad's cable: anchored at the pad, its end carried along the connect points
    engine::Transform* pad = planet->transform()->Find("Spots/Spot_JumpPad");
    if (pad) {
        GameObject* anchor = GameObject::Create("RopeAnchor", pad);
        anchor->transform()->SetLocalPosition(Vec3(0.f, 2.4f, 0.f));
        GameObject* ropeEnd = GameObject::Create("RopeEnd", pad);
        ropeEnd->transform()->SetLocalPosition(Vec3(0.5f, 0.2f, 0.f));
        auto* ropeCtl = ropeEnd->AddComponent<RopeBaseLevelController>();
        ropeCtl->levelType = LevelType::BASE;
        // The points are children of the pad, beside the rope end and not under it, so moving the
        // end does not drag its own targets along.
        const Vec3 points[] = {{0.8f, 1.2f, 0.4f}, {0.3f, 2.0f, 0.3f}, {0.f, 2.6f, 0.f}, {0.f, 0.6f, 0.f}};
        int i = 0;
        for (const Vec3& p : points) {
            GameObject* cp = GameObject::Create("ConnectPoint_" + std::to_string(i++), pad);
            cp->transform()->SetLocalPosition(p);
            ropeCtl->ropeConnectPoints.emplace_back(cp->transform());
        }
        auto* rope = anchor->AddComponent<engine::Rope>();
        rope->end.Reset(ropeEnd->transform());
        rope->color = engine::Color(0.96f, 0.78f, 0.22f, 1.f);
        rope->radius = 0.05f;
    }

    // --- the rocket's landing trail (bound by the rocket sequences)
    if (engine::Transform* rocket = planet->transform()->Find("Spots/Spot_Rocket")) {
        GameObject* trailObj = GameObject::Create("RocketTrail", rocket);
        auto* trail = trailObj->AddComponent<engine::TrailRenderer>();
        // Off at the start, so that placing or moving the object leaves no streak yet.
        trail->emitting = false;
        trail->time = 0.8f;
        trail->startWidth = 0.35f;
        auto* trailCtl = trailObj->AddComponent<RopeTrailController>();
        trailCtl->trail.Reset(trail);
        // A descent to the rocket spot, from 14 up and 6 back along z down to 0.5 above the
        // centre. The points belong to the spot, not to the trail object, so they hold still while
        // the trail moves.
        const Vec3 path[] = {{0.f, 14.f, -6.f}, {0.f, 9.f, -3.f}, {0.f, 5.f, -1.f}, {0.f, 0.5f, 0.f}};
        int i = 0;
        for (const Vec3& p : path) {
            GameObject* pp = GameObject::Create("TrailPoint_" + std::to_string(i++), rocket);
            pp->transform()->SetLocalPosition(p);
            trailCtl->pathPointTransforms.emplace_back(pp->transform());
        }
    }

    // Comes after the spots, the player and the cameras, because the rocket looks up its spot,
    // gives the player a seat and points camera 2 at itself.
    BaseLevelRocket::Build(planet->transform(), player.root->transform(), LevelNames::BaseLevel_2, 2);

    // --- HUD: money counter and the joystick that drives the player
    BaseLevelHud hud = BaseLevelHud::Build();
    player.Bind(hud.joystick);

    // --- the game systems' content, one line each
    BaseLevelContext ctx{planetType, &BaseLevelLayout::For(planetType), planet, spotRoot->transform(), player,
                         hud};
    // The context carries the planet, spots, player and HUD, so these builders run only once all
    // of them exist.
    BaseLevelEconomy::Build(ctx);
    BaseLevelAreas::Build(ctx);
    BaseLevelFlow(player.root->transform(), hud);
    TutorialPrefabs::Build(LevelType::BASE);
}

const BaseLevelLayout& BaseLevelLayout::For(::PlanetType planet) {
    // The asset's name is the prefix plus the enum's name, and the result is dereferenced at once,
    // so each planet needs an asset stored under that name. The level context keeps a pointer to
    // it, so it must outlive the context.
    return *DataAssets::Get<BaseLevelLayout>(std::string("BaseLevelLayout_") + std::string(EnumName(planet)));
}

const BaseSpotLayout* BaseLevelLayout::FindSpot(std::string_view spotName) const {
    // The first match wins if a name occurs twice, and null means there is none. The pointer
    // refers to the layout's own entry and holds only while the list is left unchanged.
    for (const BaseSpotLayout& s : spots)
        if (s.name == spotName) return &s;
    return nullptr;
}
