/*
 * Builds a survivor level from code: planet, scenery, boss gates, player, cameras, cable, return
 * area, pools, star points and HUD, with numbers mostly read from one data asset per planet.
 * Registered scenes call the same build routine with a different planet number. The build runs top
 * to bottom and fills a local context with the world, player, boss area and HUD references as they
 * come into being. The enemy and boss builders receive that context last, so whatever they read
 * from it has to be set earlier. Run-time behaviour lives in the controllers attached here, which
 * are wired by handing them direct references.
 */
#include "levels/SurvivorLevelScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CoreScenes.h"
#include "core/DataAssets.h"
#include "levels/GameLayers.h"
#include "levels/SurvivorLevelBosses.h"
#include "levels/SurvivorLevelData.h"
#include "levels/SurvivorLevelEnemies.h"
#include "levels/prefabs/PlayerSurvivorPrefab.h"
#include "levels/prefabs/FlowPanels.h"
#include "levels/prefabs/ParticlePrefabs.h"
#include "levels/prefabs/TutorialPrefabs.h"
#include "levels/prefabs/FollowCamera.h"
#include "levels/prefabs/SurvivorLevelHud.h"
#include "base/player/RopeBaseLevelController.h"
#include "core/ObjectPool.h"
#include "core/POOL.h"
#include "core/TAGS.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/Rope.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "survivor/CaveColliderController.h"
#include "survivor/HighScoreController.h"
#include "survivor/ReturnBaseAreaController.h"
#include "survivor/StarController.h"
#include "survivor/StarSpawner.h"
#include "survivor/SurvivorLevelCameraController.h"
#include "survivor/SurvivorBackdropController.h"
#include "survivor/SurvivorManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/log/Log.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "ui/GameSounds.h"

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// Deterministic scatter: the same level looks the same on every run.
struct Scatter {
    // The whole generator state, which every draw advances. It must not start at zero: the shifts
    // and xors would then leave it at zero and each draw would return 0.
    std::uint32_t s;
    // Xorshift step followed by a reduction to 100000 even steps, so results run from 0 to 0.99999
    // and 1 is never returned. A state ending in 25000 gives 0.25.
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s % 100000u) / 100000.f;
    }
    // Takes one draw even when a equals b, so the sequence that follows does not depend on the
    // width of the range.
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

void AddPlanet(engine::Transform* world, const SurvivorLevelData& d, int planetNumber) {
    const float R = std::max(d.planetRadius, 5.f);
    GameObject* planet = GameObject::Create("Planet", world);
    planet->transform()->SetLocalPosition(Vec3(0.f, -R - 2.5f, 14.f));
    engine::IcosphereSettings s;
    s.subdivisions = 4;
    s.radius = R;
    s.noise = 0.025f;
    s.seed = 17u + static_cast<std::uint32_t>(planetNumber);
    s.flat = true;
    const Color base = d.planetColor, rim = d.planetRimColor;
    // Maps e from -1..1 to t from 0..1, clamping anything outside. Low ground gets 0.75 of the
    // base colour, high ground 1.15 of it plus a tenth of the rim colour; e = 0 gives 0.95 base
    // plus 0.05 rim.
    s.colorAt = [base, rim](const Vec3&, float e) {
        const float t = std::clamp(e * 0.5f + 0.5f, 0.f, 1.f);
        return base * (0.75f + 0.4f * t) + rim * (0.1f * t);
    };
    auto mat = engine::Material::Create();
    mat->rim = 0.8f;
    planet->AddComponent<engine::MeshRenderer>(engine::Primitives::Icosphere(s), mat);
    // A soft halo of atmosphere around it.
    GameObject* halo = GameObject::Create("Atmosphere", planet->transform());
    auto haloMat = engine::Material::Create(Color(rim.r, rim.g, rim.b, 0.18f));
    haloMat->blend = engine::BlendMode::Additive;
    haloMat->unlit = true;
    engine::IcosphereSettings hs;
    hs.subdivisions = 3;
    // The halo is a child of the planet and shares its centre, so only the radius sets how far it
    // reaches: a planet of radius 5 gets a shell of 5.3.
    hs.radius = R * 1.06f;
    hs.flat = false;
    auto* hr = halo->AddComponent<engine::MeshRenderer>(engine::Primitives::Icosphere(hs), haloMat);
    hr->castShadows = false;
}

// Decoration of the height bands, merged into one mesh per layer and set
// behind the play plane so it never hides the action.
void AddDecor(engine::Transform* world, const SurvivorLevelData& d, int planetNumber) {
    // The planet number is mixed into a large constant, which gives each planet its own layout and
    // keeps the seed away from zero for planets 1 and 2. Changing either constant rearranges all
    // the scenery.
    Scatter rng{2166136261u ^ static_cast<std::uint32_t>(planetNumber * 7919)};
    int index = 0;
    for (const SurvivorDecorLayer& layer : d.decor) {
        // An empty layer or one with no height range is passed over before any draw, so it neither
        // shifts the layers after it nor uses up a name index.
        if (layer.count <= 0 || layer.toHeight <= layer.fromHeight) continue;
        auto mesh = std::make_shared<engine::Mesh>();
        // Deeper layers are scattered wider because perspective shows more width further away. A
        // half width of 10 and a depth of 20 give 10 + 12 = 22 to each side.
        const float spread = d.playHalfWidth + layer.depth * 0.6f;
        for (int i = 0; i < layer.count; ++i) {
            // The inner max turns a largest size below the smallest into a fixed size instead of a
            // reversed range.
            const float size = rng.Range(layer.minSize, std::max(layer.minSize, layer.maxSize));
            const Vec3 at(rng.Range(-spread, spread), rng.Range(layer.fromHeight, layer.toHeight),
                          layer.depth + rng.Range(-2.f, 2.f));
            // Shade changes brightness per piece but leaves alpha alone, since one material and
            // one blend mode serve the whole layer.
            const float shade = rng.Range(0.8f, 1.1f);
            const Color c(layer.color.r * shade, layer.color.g * shade, layer.color.b * shade, layer.color.a);
            std::shared_ptr<engine::Mesh> piece;
            Vec3 scale(size);
            if (layer.kind == "cloud") {
                piece = engine::Primitives::Icosphere(
                    {.subdivisions = 1, .radius = 1.f, .flat = false, .color = c});
                scale = Vec3(size * 2.2f, size * 0.8f, size);
            } else if (layer.kind == "rock") {
                // The current generator state doubles as the noise seed, giving rocks different
                // shapes. Reading it does not advance the sequence.
                piece = engine::Primitives::Icosphere(
                    {.subdivisions = 1, .radius = 1.f, .noise = 0.25f, .seed = rng.s, .color = c});
            } else if (layer.kind == "nebula") {
                piece = engine::Primitives::Icosphere(
                    {.subdivisions = 1, .radius = 1.f, .flat = false, .color = c});
                scale = Vec3(size * 1.8f, size, size * 0.3f);
            } else {
                piece = engine::Primitives::Icosphere({.subdivisions = 0, .radius = 1.f, .color = c});
            }
            // Drawn for each piece although only rocks use it. Every piece therefore costs seven
            // draws whatever its kind, and changing a layer's kind leaves the placement of later
            // layers as it was.
            const engine::Quat rot = engine::math::Euler(rng.Range(0.f, 360.f), rng.Range(0.f, 360.f), 0.f);
            // Position, rotation and scale are baked into the merged mesh, so single pieces can't
            // be moved afterwards; only the layer's object can.
            mesh->Append(*piece,
                         engine::math::TRS(at, layer.kind == "rock" ? rot : engine::math::Identity, scale));
        }
        mesh->MarkChanged();
        auto mat = engine::Material::Create();
        if (layer.kind == "star" || layer.kind == "nebula") mat->unlit = true;
        // Nebulas add light and other see-through layers use alpha blending, both unlit. A cloud
        // with alpha 0.6 is blended and unlit, while one with alpha 1 stays opaque and lit.
        if (layer.kind == "nebula" || layer.color.a < 0.99f) {
            mat->blend = layer.kind == "nebula" ? engine::BlendMode::Additive : engine::BlendMode::Alpha;
            mat->unlit = true;
        }
        mat->rim = 0.5f;
        GameObject* go = GameObject::Create("Decor_" + layer.kind + "_" + std::to_string(index++), world);
        auto* r = go->AddComponent<engine::MeshRenderer>(mesh, mat);
        r->castShadows = false;
        r->receiveShadows = false;
    }
}

// A glowing band at each boss area's entry so the player sees it coming.
engine::Transform* AddBossArea(engine::Transform* world, const SurvivorLevelData& d,
                               const SurvivorBossArea& a) {
    // The returned transform sits at the entry height, so things placed under it measure their
    // height from the gate, not from the ground.
    GameObject* area =
        GameObject::Create(std::string("BossArea_") + std::string(EnumName(a.bossType)), world);
    area->transform()->SetLocalPosition(Vec3(0.f, a.enterHeight, 0.f));
    // Four units longer than the play area on each side: a half width of 10 gives a bar of 28. The
    // beacons at 11.5 from the middle still lie on it.
    const float w = d.playHalfWidth * 2.f + 8.f;
    auto gate = engine::Material::Create(Color(a.tint.r, a.tint.g, a.tint.b, 0.35f));
    gate->blend = engine::BlendMode::Additive;
    gate->unlit = true;
    GameObject* band = GameObject::Create("Gate", area->transform());
    auto* br = band->AddComponent<engine::MeshRenderer>(
        engine::Primitives::Box(Vec3(w, 0.35f, 0.35f), Color(1.f)), gate);
    br->castShadows = false;
    // Beacons at both edges of the gate.
    auto beaconMat = engine::Material::Create(a.tint);
    beaconMat->emission = Color(a.tint.r * 0.8f, a.tint.g * 0.8f, a.tint.b * 0.8f, 1.f);
    for (float side : {-1.f, 1.f}) {
        GameObject* b = GameObject::Create(side < 0 ? "BeaconL" : "BeaconR", area->transform());
        b->transform()->SetLocalPosition(Vec3(side * (d.playHalfWidth + 1.5f), 0.f, 0.f));
        b->AddComponent<engine::MeshRenderer>(
            engine::Primitives::Icosphere({.subdivisions = 1, .radius = 0.8f}), beaconMat);
    }
    return area->transform();
}

// A world-space canvas's rectangle, made now (the canvas adds its own only when it wakes).
engine::RectTransform* CanvasRect(engine::Canvas* canvas) {
    // An existing rectangle is reused, so the canvas never gets a second one. Callers need it at
    // once because they set the canvas size while the scene is still being built.
    engine::GameObject* go = canvas->gameObject();
    if (engine::RectTransform* r = engine::RectTransform::Of(go)) return r;
    return go->AddComponent<engine::RectTransform>();
}

// A floating star crystal (pool STAR): a faceted gem on the target layer.
GameObject* BuildStarCrystal(const SurvivorLevelData& d) {
    // Collider and controller sit on the root, the visible gem on a child. The particle effects
    // hang on the root too, so hiding or scaling the gem does not touch them.
    GameObject* go = GameObject::Create("StarCrystal");
    go->SetLayer(GameLayers::Enemy);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(Vec3(1.4f));
    // A trigger reports overlaps without pushing the bodies that enter it.
    box->SetIsTrigger(true);
    GameObject* model = GameObject::Create("Model", go->transform());
    auto mat = engine::Material::Create(Color(1.f, 0.86f, 0.35f, 1.f));
    mat->emission = Color(0.55f, 0.4f, 0.08f, 1.f);
    mat->smoothness = 0.8f;
    model->AddComponent<engine::MeshRenderer>(
        engine::Primitives::Icosphere({.subdivisions = 0, .radius = 0.7f, .color = Color(1.f)}), mat);
    auto* hl = model->AddComponent<engine::HighlightEffect>();
    hl->glowColor = Color(1.f, 1.f, 0.8f, 1.f);
    auto* star = go->AddComponent<StarController>();
    star->_maxHealth = d.starMaxHealth;
    star->_gainAmountEachOneHit = d.starGainAmountEachOneHit;
    star->modelTransform.Reset(model->transform());
    star->_hlEffect.Reset(hl);
    star->_collider.Reset(box);
    // Makes a one-shot effect: nothing plays on awake, the steady rate is zero, and all particles
    // come from the single burst. Speeds run from half the given value up to it, so 6 gives 3 to
    // 6.
    auto burst = [&](const char* name, int count, float speed) {
        GameObject* p = GameObject::Create(name, go->transform());
        auto* ps = p->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 0.3f;
        ps->rateOverTime = 0.f;
        ps->startColor = engine::MinMaxColor(Color(1.f, 0.9f, 0.4f, 1.f), Color(1.f, 1.f, 0.9f, 1.f));
        ps->startSize = engine::MinMax(0.08f, 0.2f);
        ps->startLifetime = engine::MinMax(0.3f, 0.6f);
        ps->startSpeed = engine::MinMax(speed * 0.5f, speed);
        ps->shape = engine::EmitShape::Sphere;
        engine::ParticleBurst b;
        b.count = count;
        ps->bursts.push_back(b);
        return ps;
    };
    star->hitParticle.Reset(burst("Hit", 10, 3.f));
    star->dieParticle.Reset(burst("Die", 28, 6.f));
    return go;
}

// These are global render settings, so they replace whatever the previous scene left. The lowest
// listed band supplies the opening sky, with the horizon halfway between its two colours; without
// bands the sky colours stay as they were.
void SetMood(const SurvivorLevelData& d) {
    using engine::RenderSettings;
    if (!d.skyBands.empty()) {
        RenderSettings::skyTop = d.skyBands.front().top;
        RenderSettings::skyHorizon = (d.skyBands.front().top + d.skyBands.front().bottom) * 0.5f;
        RenderSettings::skyBottom = d.skyBands.front().bottom;
    }
    RenderSettings::ambientSky = Color(0.75f, 0.78f, 0.95f, 1.f);
    RenderSettings::ambientGround = Color(0.35f, 0.32f, 0.45f, 1.f);
    RenderSettings::ambientIntensity = 1.0f;
    RenderSettings::fog = false;
    RenderSettings::shadowDistance = 30.f;
}

}  // namespace

// Any number other than 2 falls back to the first level's data, so a new planet needs its own case
// here as well as a registered scene.
std::string_view SurvivorLevelScene::DataName(int planetNumber) {
    return planetNumber == 2 ? "SurvivorLevel_2" : "SurvivorLevel_1";
}

// The number passed by each builder, not the scene's name, selects the data; the two sets of names
// merely match.
void SurvivorLevelScene::Register(engine::SceneManager& scenes) {
    scenes.Register("SurvivorLevel_1", [](engine::Scene& s) { Build(s, 1); });
    scenes.Register("SurvivorLevel_2", [](engine::Scene& s) { Build(s, 2); });
}

// With withEnemies false the level still gets its gates, boss zones, pools, stars and HUD; only
// the enemy and boss builders are left out.
void SurvivorLevelScene::Build(engine::Scene&, int planetNumber, bool withEnemies) {
    GameSounds::PlayMusic(MusicKind::Survivor);
    GameLayers::Setup();
    const SurvivorLevelData& data = *DataAssets::Get<SurvivorLevelData>(DataName(planetNumber));
    SetMood(data);
    CoreScenes::AddLevelManagers(LevelType::SURVIVOR);

    // Lives on the stack until Build returns, so nothing that runs later may keep a pointer to the
    // context itself.
    SurvivorLevelContext ctx;
    ctx.planet = data.planetType;
    ctx.planetNumber = planetNumber;
    ctx.data = &data;

    // --- world: the planet below, the height bands' decoration, the boss area gates
    GameObject* world = GameObject::Create("World");
    ctx.world = world->transform();
    AddPlanet(ctx.world, data, planetNumber);
    AddDecor(ctx.world, data, planetNumber);
    for (const SurvivorBossArea& a : data.bossAreas) {
        const auto i = static_cast<size_t>(a.bossType);
        // The boss type is the slot index, and types of 3 or more are skipped to stay within the
        // slots. Two areas of the same type would both get a gate, but the later one takes the
        // slot.
        if (i < 3) ctx.bossAreas[i] = AddBossArea(ctx.world, data, a);
    }

    // The sky darkens with height, band by band.
    auto* backdrop = world->AddComponent<SurvivorBackdropController>();
    for (const SurvivorSkyBand& b : data.skyBands) backdrop->bands.push_back({b.height, b.top, b.bottom});

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.1f;
    light->color = Color(1.f, 0.96f, 0.9f, 1.f);
    sun->transform()->SetRotation(engine::math::Euler(35.f, 30.f, 0.f));

    // --- the player, hanging at height 0 above the planet
    PlayerSurvivorPrefab player = PlayerSurvivorPrefab::Build();
    player.root->transform()->SetPosition(Vec3(0.f, 0.f, 0.f));
    ctx.player = player.root;
    ctx.playerController = player.controller;

    // --- cameras: 0 follows the player, 1 the opening view closed when the rise ends
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 50.f;
    cam->farClipPlane = 500.f;
    camObj->transform()->SetPosition(Vec3(0.f, 3.f, -24.f));
    auto* brain = camObj->AddComponent<engine::CameraBrain>();
    brain->defaultBlend = {engine::BlendStyle::EaseInOut, 1.0f};
    auto makeCam = [&](const char* name, int priority, const Vec3& offset, float damping) {
        return om::levels::FollowCamera(name, priority, player.root->transform(), offset, damping,
                                        engine::FollowBinding::World, 50.f);
    };
    GameObject* followCam = makeCam("CM_Player", 10, Vec3(0.f, 2.5f, -22.f), 0.25f);
    // Priority 20 beats the follow camera's 10, so the opening view is live until it is switched
    // off; the brain then eases to the player over one second.
    GameObject* openCam = makeCam("CM_Start", 20, Vec3(0.f, 4.f, -14.f), 0.6f);
    // The noise component is present but silent at zero amplitude, ready for a shake that raises
    // it.
    followCam->AddComponent<engine::CameraNoise>()->amplitudeGain = 0.f;
    auto* cameras = SurvivorLevelCameraController::Instance();
    // Position in these lists is the camera's number, and both lists must keep the same order:
    // index 0 follows the player, index 1 is the opening view.
    cameras->cmCams.emplace_back(followCam);
    cameras->cmCams.emplace_back(openCam);
    cameras->virtualCameraComponents.emplace_back(followCam->GetComponent<engine::VirtualCamera>());
    cameras->virtualCameraComponents.emplace_back(openCam->GetComponent<engine::VirtualCamera>());
    cameras->playerFollowCMV.Reset(followCam->GetComponent<engine::VirtualCamera>());

    // --- the cable the player hangs on until the run starts
    GameObject* ropeAnchor = GameObject::Create("RopeAnchor", ctx.world);
    ropeAnchor->transform()->SetPosition(Vec3(0.f, -14.f, 2.f));
    GameObject* ropeEnd = GameObject::Create("RopeEnd");
    if (player.model.ropePoint) ropeEnd->transform()->SetPosition(player.model.ropePoint->position());
    auto* ropeBody = ropeEnd->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the cable's end goes only where it is put and neither falls
    // nor gets dragged by physics.
    ropeBody->SetIsKinematic(true);
    ropeBody->SetUseGravity(false);
    auto* ropeCtl = ropeEnd->AddComponent<RopeBaseLevelController>();
    ropeCtl->levelType = LevelType::SURVIVOR;
    ropeCtl->followPoint.Reset(player.model.ropePoint);
    auto* rope = ropeAnchor->AddComponent<engine::Rope>();
    rope->end.Reset(ropeEnd->transform());
    rope->color = Color(0.96f, 0.78f, 0.22f, 1.f);
    rope->radius = 0.05f;

    // --- the return area under the start, opened when the rise is over
    GameObject* returnArea = GameObject::Create("ReturnBaseArea", ctx.world);
    returnArea->SetLayer(GameLayers::TriggerArea);
    returnArea->transform()->SetPosition(Vec3(0.f, data.returnAreaHeight, 0.f));
    auto* detector = returnArea->AddComponent<engine::BoxCollider>();
    // Five units wider than the play area on each side, so a player at the edge can't drop past
    // it.
    detector->SetSize(Vec3(data.playHalfWidth * 2.f + 10.f, data.returnAreaThickness, 6.f));
    detector->SetIsTrigger(true);
    // Off from the start so that it can't detect the player during the rise. The controller gets
    // the reference through which it can be switched on.
    detector->SetEnabled(false);
    auto* returnCtl = returnArea->AddComponent<ReturnBaseAreaController>();
    returnCtl->detectorCollider.Reset(detector);
    {
        auto mat = engine::Material::Create(Color(0.35f, 1.f, 0.6f, 0.28f));
        mat->blend = engine::BlendMode::Additive;
        mat->unlit = true;
        GameObject* glow = GameObject::Create("ReturnGlow", returnArea->transform());
        glow->AddComponent<engine::MeshRenderer>(
                engine::Primitives::Box(Vec3(data.playHalfWidth * 2.f + 10.f, 0.5f, 0.5f), Color(1.f)), mat)
            ->castShadows = false;
        engine::Canvas* label =
            engine::UiFactory::CreateCanvas("ReturnBaseCanvas", 0, engine::CanvasRenderMode::WorldSpace);
        label->dynamicPixelsPerUnit = 2.f;
        label->transform()->SetParent(returnArea->transform(), false);
        label->transform()->SetLocalPosition(Vec3(0.f, 1.4f, -0.5f));
        // Scales canvas units to world units: 700 by 110 becomes 8.4 by 1.32.
        label->transform()->SetLocalScale(Vec3(0.012f));
        CanvasRect(label)->SetSizeDelta(engine::Vec2(700.f, 110.f));
        engine::Text* text = engine::UiFactory::CreateText("Text", label->transform(), "RETURN TO BASE", 64.f,
                                                           Color(0.6f, 1.f, 0.75f, 1.f));
        engine::RectTransform::Of(text->gameObject())->Stretch();
        text->outlineWidth = 3.f;
        text->outlineColor = Color(0.03f, 0.08f, 0.05f, 0.9f);
        // Hidden only after the text is laid out; the controller holds a direct reference, so it
        // can still reach the inactive label.
        label->gameObject()->SetActive(false);
        returnCtl->returnBaseCanvas.Reset(label->gameObject());
    }

    // --- the meter turns to each boss once the one below is behind the player
    for (size_t i = 0; i < data.bossAreas.size(); ++i) {
        const SurvivorBossArea& a = data.bossAreas[i];
        // Relies on the areas being listed from lowest to highest. If the first starts at 100 and
        // is 40 high, the second boss's zone begins at 140; the first boss's begins at 0.
        const float from =
            i == 0 ? 0.f : data.bossAreas[i - 1].enterHeight + data.bossAreas[i - 1].areaHeight;
        GameObject* cave =
            GameObject::Create(std::string("BossZone_") + std::string(EnumName(a.bossType)), ctx.world);
        cave->SetLayer(GameLayers::TriggerArea);
        // The box is 2 high, so raising its centre by 1 puts its lower edge exactly on the start
        // height: 140 gives a zone from 140 to 142.
        cave->transform()->SetPosition(Vec3(0.f, from + 1.f, 0.f));
        auto* box = cave->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(data.playHalfWidth * 2.f + 10.f, 2.f, 6.f));
        box->SetIsTrigger(true);
        cave->AddComponent<CaveColliderController>()->bossType = a.bossType;
    }

    // --- the best height so far, a marker drifting after the player
    {
        engine::Canvas* mark =
            engine::UiFactory::CreateCanvas("HighScorePanel", 0, engine::CanvasRenderMode::WorldSpace);
        mark->dynamicPixelsPerUnit = 2.f;
        mark->transform()->SetParent(ctx.world, false);
        mark->transform()->SetPosition(Vec3(0.f, 0.f, 0.5f));
        mark->transform()->SetLocalScale(Vec3(0.014f));
        CanvasRect(mark)->SetSizeDelta(engine::Vec2(640.f, 120.f));
        engine::Image* line =
            engine::UiFactory::CreateImage("Line", mark->transform(), nullptr, Color(1.f, 0.85f, 0.3f, 0.8f));
        // At the canvas scale of 0.014 the line is 25.2 world units long, far beyond the panel's
        // own 8.96, so it reads as a height mark across the play area.
        engine::RectTransform::Of(line->gameObject())
            ->Place(engine::Vec2(0.5f, 0.f), engine::Vec2(1800.f, 8.f), engine::Vec2(0.f));
        engine::Text* text =
            engine::UiFactory::CreateText("Text", mark->transform(), "", 60.f, Color(1.f, 0.88f, 0.4f, 1.f));
        engine::RectTransform::Of(text->gameObject())->Stretch();
        text->outlineWidth = 3.f;
        text->outlineColor = Color(0.08f, 0.05f, 0.02f, 0.9f);
        auto* hs = mark->gameObject()->AddComponent<HighScoreController>();
        hs->highScorePanel.Reset(mark->gameObject());
        hs->highScoreText.Reset(text);
    }

    // --- the level's pools (the enemies and bosses add theirs to the same one)
    ObjectPool* pool = GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    // Each entry holds an id, a function that builds the prefab and the number of copies. The pool
    // has to exist before the enemy and boss builders run, as they add to it.
    pool->pools.push_back(
        {POOL::GEM, [] { return SurvivorLevelHud::BuildStarIcon(); }, data.starIconPoolSize});
    pool->pools.push_back(
        {POOL::HIT_TEXT, [] { return SurvivorLevelHud::BuildHitText(); }, data.hitTextPoolSize});
    pool->pools.push_back(
        {POOL::ROCKET_PIECE, [] { return SurvivorLevelHud::BuildAwardIcon(); }, data.awardIconPoolSize});
    // The player's bullet (pool 0), the same for every weapon.
    SurvivorLevelEnemies::AddPool(
        pool, 0, [] { return SurvivorLevelEnemies::BuildBullet(); }, data.bulletPoolSize);
    // The star builder copies a pointer to the asset, not to a local, so it stays valid after
    // Build returns as long as the asset remains loaded.
    const SurvivorLevelData* dp = &data;
    // Sized to the spawner's maximum so each star allowed at once can have its own copy; a
    // negative count becomes an empty pool.
    pool->pools.push_back(
        {POOL::STAR, [dp] { return BuildStarCrystal(*dp); }, std::max(data.maxStarCount, 0)});

    // --- star crystals at their points
    GameObject* starRoot = GameObject::Create("StarSpawner", ctx.world);
    auto* spawner = starRoot->AddComponent<StarSpawner>();
    spawner->maxStarCount = data.maxStarCount;
    int pointIndex = 0;
    for (const SurvivorPoint& p : data.starSpawnPoints) {
        GameObject* pt =
            GameObject::Create("StarPoint_" + std::to_string(pointIndex++), starRoot->transform());
        // World position with z at 0, the plane the player moves in; a point off that plane could
        // put its star out of reach.
        pt->transform()->SetPosition(Vec3(p.x, p.y, 0.f));
        spawner->spawnPoints.emplace_back(pt->transform());
    }

    GameObject::Create("SurvivorManager")->AddComponent<SurvivorManager>();

    // --- HUD
    ctx.hud = engine::UiFactory::CreateCanvas("SurvivorHUD", 10);
    SurvivorLevelHud::Build(ctx.hud, data);
    // Tap to start, the joystick, the run-end banners, win and fail.
    FlowPanels::Build(LevelType::SURVIVOR);
    // The mission hints of a run (the tap to start and the boss areas start them).
    TutorialPrefabs::Build(LevelType::SURVIVOR);
    ParticlePrefabs::BuildSurvivorEffects(nullptr);

    if (!withEnemies) return;
    // --- aliens and meteors
    SurvivorLevelEnemies::Build(ctx);
    // --- bosses, their areas, cages and projectiles
    SurvivorLevelBosses::Build(ctx);
}
