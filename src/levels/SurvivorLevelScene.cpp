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
#include "platform/ui/UiFactory.h"

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// Deterministic scatter: the same level looks the same on every run.
struct Scatter {
    std::uint32_t s;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s % 100000u) / 100000.f;
    }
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
    hs.radius = R * 1.06f;
    hs.flat = false;
    auto* hr = halo->AddComponent<engine::MeshRenderer>(engine::Primitives::Icosphere(hs), haloMat);
    hr->castShadows = false;
}

// Decoration of the height bands, merged into one mesh per layer and set
// behind the play plane so it never hides the action.
void AddDecor(engine::Transform* world, const SurvivorLevelData& d, int planetNumber) {
    Scatter rng{2166136261u ^ static_cast<std::uint32_t>(planetNumber * 7919)};
    int index = 0;
    for (const SurvivorDecorLayer& layer : d.decor) {
        if (layer.count <= 0 || layer.toHeight <= layer.fromHeight) continue;
        auto mesh = std::make_shared<engine::Mesh>();
        const float spread = d.playHalfWidth + layer.depth * 0.6f;
        for (int i = 0; i < layer.count; ++i) {
            const float size = rng.Range(layer.minSize, std::max(layer.minSize, layer.maxSize));
            const Vec3 at(rng.Range(-spread, spread), rng.Range(layer.fromHeight, layer.toHeight),
                          layer.depth + rng.Range(-2.f, 2.f));
            const float shade = rng.Range(0.8f, 1.1f);
            const Color c(layer.color.r * shade, layer.color.g * shade, layer.color.b * shade, layer.color.a);
            std::shared_ptr<engine::Mesh> piece;
            Vec3 scale(size);
            if (layer.kind == "cloud") {
                piece = engine::Primitives::Icosphere(
                    {.subdivisions = 1, .radius = 1.f, .flat = false, .color = c});
                scale = Vec3(size * 2.2f, size * 0.8f, size);
            } else if (layer.kind == "rock") {
                piece = engine::Primitives::Icosphere(
                    {.subdivisions = 1, .radius = 1.f, .noise = 0.25f, .seed = rng.s, .color = c});
            } else if (layer.kind == "nebula") {
                piece = engine::Primitives::Icosphere(
                    {.subdivisions = 1, .radius = 1.f, .flat = false, .color = c});
                scale = Vec3(size * 1.8f, size, size * 0.3f);
            } else {
                piece = engine::Primitives::Icosphere({.subdivisions = 0, .radius = 1.f, .color = c});
            }
            const engine::Quat rot = engine::math::Euler(rng.Range(0.f, 360.f), rng.Range(0.f, 360.f), 0.f);
            mesh->Append(*piece,
                         engine::math::TRS(at, layer.kind == "rock" ? rot : engine::math::Identity, scale));
        }
        mesh->MarkChanged();
        auto mat = engine::Material::Create();
        if (layer.kind == "star" || layer.kind == "nebula") mat->unlit = true;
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
    GameObject* area =
        GameObject::Create(std::string("BossArea_") + std::string(EnumName(a.bossType)), world);
    area->transform()->SetLocalPosition(Vec3(0.f, a.enterHeight, 0.f));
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

std::string_view SurvivorLevelScene::DataName(int planetNumber) {
    return planetNumber == 2 ? "SurvivorLevel_2" : "SurvivorLevel_1";
}

void SurvivorLevelScene::Register(engine::SceneManager& scenes) {
    scenes.Register("SurvivorLevel_1", [](engine::Scene& s) { Build(s, 1); });
    scenes.Register("SurvivorLevel_2", [](engine::Scene& s) { Build(s, 2); });
}

void SurvivorLevelScene::Build(engine::Scene&, int planetNumber) {
    GameLayers::Setup();
    const SurvivorLevelData& data = *DataAssets::Get<SurvivorLevelData>(DataName(planetNumber));
    SetMood(data);
    CoreScenes::AddLevelManagers(LevelType::SURVIVOR);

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
        if (i < 3) ctx.bossAreas[i] = AddBossArea(ctx.world, data, a);
    }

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
        GameObject* go = GameObject::Create(name);
        auto* vc = go->AddComponent<engine::VirtualCamera>();
        vc->priority = priority;
        vc->follow.Reset(player.root->transform());
        vc->lookAt.Reset(player.root->transform());
        vc->binding = engine::FollowBinding::World;
        vc->followOffset = offset;
        vc->followDamping = Vec3(damping);
        vc->lookAtDamping = damping * 0.5f;
        vc->fieldOfView = 50.f;
        go->transform()->SetPosition(player.root->transform()->position() + offset);
        return go;
    };
    GameObject* followCam = makeCam("CM_Player", 10, Vec3(0.f, 2.5f, -22.f), 0.25f);
    GameObject* openCam = makeCam("CM_Start", 20, Vec3(0.f, 4.f, -14.f), 0.6f);
    followCam->AddComponent<engine::CameraNoise>()->amplitudeGain = 0.f;
    (void)openCam;

    // --- HUD
    ctx.hud = engine::UiFactory::CreateCanvas("SurvivorHUD", 10);

    // --- aliens and meteors
    SurvivorLevelEnemies::Build(ctx);
    // --- bosses, their areas, cages and projectiles
    SurvivorLevelBosses::Build(ctx);
}
