/*
 * Assembles the visible body of a hostile shot and keeps it turning. Build puts a Spin object
 * under the caller's parent, with the faceted core and the spikes below it, and hangs the halo
 * beside Spin so that the rotation doesn't reach it. Meshes come from two caches that live as long
 * as the program and are keyed by size, so shots of equal shape share geometry, while materials
 * are made anew on each Build.
 */
#include "levels/characters/ShotModel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "levels/characters/AlienLooks.h"
#include "levels/characters/CharacterBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// The axis is normalised on each call, so only its direction matters, but it must not be zero. At
// 240 degrees per second a 0.02 s frame turns the object by 4.8 degrees.
void ShotSpin::Update() {
    transform()->Rotate(glm::normalize(axis), degreesPerSecond * engine::Time::deltaTime());
}

namespace {
std::shared_ptr<engine::Material> Unlit(const Color& c, engine::BlendMode blend = engine::BlendMode::Opaque) {
    auto m = engine::Material::Create(c);
    m->unlit = true;
    m->blend = blend;
    return m;
}
// Spikes spread evenly over the sphere (a golden-angle spiral), so every count reads as a star.
std::shared_ptr<engine::Mesh> SpikesMesh(float coreRadius, const HostileShotLook& look) {
    struct Entry {
        float core, length;
        int count;
        std::shared_ptr<engine::Mesh> mesh;
    };
    static std::vector<Entry> cache;
    // The count is clamped before the lookup, so requests for 16 and 20 spikes share one entry.
    // Zero or less gives an empty mesh.
    const int n = std::clamp(look.spikes, 0, 16);
    for (const Entry& e : cache)
        if (e.core == coreRadius && e.length == look.spikeLength && e.count == n) return e.mesh;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "ShotSpikes";
    const auto cone = CharacterBuilder::Cone(coreRadius * 0.45f, look.spikeLength, 5);
    for (int i = 0; i < n; ++i) {
        // Heights are the middles of n equal bands: three spikes get y = 0.67, 0 and -0.67. A
        // single spike points straight up.
        const float y = n > 1 ? 1.f - 2.f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n) : 1.f;
        const float r = std::sqrt(std::max(0.f, 1.f - y * y));
        const float phi = 2.39996323f * static_cast<float>(i);
        const Vec3 dir(r * std::cos(phi), y, r * std::sin(phi));
        mesh->Append(*cone,
                     engine::math::TRS(dir * (coreRadius + look.spikeLength * 0.35f),
                                       engine::math::FromToRotation(engine::math::Up, dir), Vec3(1.f)));
    }
    mesh->MarkChanged();
    cache.push_back({coreRadius, look.spikeLength, n, mesh});
    return mesh;
}

// One sphere per size for every shot: they share an upload and draw instanced.
std::shared_ptr<engine::Mesh> SphereMesh(float radius, bool flat) {
    struct Entry {
        float radius;
        bool flat;
        std::shared_ptr<engine::Mesh> mesh;
    };
    // Sizes are matched exactly, and the returned mesh is shared, so changing it would change
    // every shot that uses it.
    static std::vector<Entry> cache;
    for (const Entry& e : cache)
        if (e.radius == radius && e.flat == flat) return e.mesh;
    auto mesh = engine::Primitives::Icosphere({.subdivisions = 1, .radius = radius, .flat = flat});
    cache.push_back({radius, flat, mesh});
    return mesh;
}

}  // namespace

GameObject* ShotModel::Build(engine::Transform* parent, const Color& color, float coreRadius,
                             float haloRadius, const HostileShotLook& look) {
    GameObject* spin = GameObject::Create("Spin", parent);
    auto* s = spin->AddComponent<ShotSpin>();
    s->degreesPerSecond = look.spinDegreesPerSecond;
    auto coreMat = Unlit(color);
    GameObject* core = GameObject::Create("Core", spin->transform());
    core->AddComponent<engine::MeshRenderer>(SphereMesh(coreRadius, true), coreMat)->castShadows = false;
    // All spikes are one shared mesh: a shot is two draws however many spikes it has.
    GameObject* spikes = GameObject::Create("Spikes", spin->transform());
    // Spikes take the shot's colour moved 35% towards white: pure red becomes (1, 0.35, 0.35).
    spikes
        ->AddComponent<engine::MeshRenderer>(SpikesMesh(coreRadius, look),
                                             Unlit(Color(glm::mix(Vec3(color), Vec3(1.f), 0.35f), 1.f)))
        ->castShadows = false;
    GameObject* halo = GameObject::Create("Halo", parent);
    auto* hr = halo->AddComponent<engine::MeshRenderer>(
        SphereMesh(haloRadius, false), Unlit(Color(Vec3(color), 0.2f), engine::BlendMode::Additive));
    hr->castShadows = false;
    return spin;
}
