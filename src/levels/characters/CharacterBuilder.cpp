#include "levels/characters/CharacterBuilder.h"

#include <fmt/format.h>

#include <map>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"

using namespace engine;

namespace {

template <typename F>
std::shared_ptr<Mesh> Cached(const std::string& key, F&& make) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m = make();
    m->Flatten();
    m->name = key;
    m->MarkChanged();
    return cache.emplace(key, std::move(m)).first->second;
}

std::shared_ptr<Material> CachedMaterial(const Color& c, float smoothness, float glow) {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    std::string key =
        fmt::format("{:.3f},{:.3f},{:.3f},{:.3f},{:.2f},{:.2f}", c.r, c.g, c.b, c.a, smoothness, glow);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto m = Material::Create(c);
    m->name = key;
    m->smoothness = smoothness;
    if (glow > 0.f) m->emission = Color(Vec3(c) * glow, 1.f);
    return cache.emplace(key, m).first->second;
}

}  // namespace

std::shared_ptr<Mesh> CharacterBuilder::Ball(float radius, int subdivisions) {
    return Cached(fmt::format("ball {} {}", radius, subdivisions), [&] {
        IcosphereSettings s;
        s.radius = radius;
        s.subdivisions = subdivisions;
        return Primitives::Icosphere(s);
    });
}

std::shared_ptr<Mesh> CharacterBuilder::Capsule(float radius, float height, int segments) {
    return Cached(fmt::format("capsule {} {} {}", radius, height, segments),
                  [&] { return Primitives::Capsule(radius, height, segments, 3); });
}

std::shared_ptr<Mesh> CharacterBuilder::Cylinder(float radius, float height, int segments) {
    return Cached(fmt::format("cylinder {} {} {}", radius, height, segments),
                  [&] { return Primitives::Cylinder(radius, height, segments); });
}

std::shared_ptr<Mesh> CharacterBuilder::Cone(float radius, float height, int segments) {
    return Cached(fmt::format("cone {} {} {}", radius, height, segments),
                  [&] { return Primitives::Cone(radius, height, segments); });
}

std::shared_ptr<Mesh> CharacterBuilder::Box(const Vec3& size) {
    return Cached(fmt::format("box {} {} {}", size.x, size.y, size.z), [&] { return Primitives::Box(size); });
}

std::shared_ptr<Mesh> CharacterBuilder::RoundBox(const Vec3& size, float radius) {
    return Cached(fmt::format("roundbox {} {} {} {}", size.x, size.y, size.z, radius),
                  [&] { return Primitives::RoundedBox(size, radius, 2); });
}

std::shared_ptr<Mesh> CharacterBuilder::Ring(float radius, float thickness, int segments) {
    return Cached(fmt::format("ring {} {} {}", radius, thickness, segments),
                  [&] { return Primitives::Torus(radius, thickness, segments, 6); });
}

std::shared_ptr<Material> CharacterBuilder::Paint(const Color& color, float smoothness) {
    return CachedMaterial(color, smoothness, 0.f);
}

std::shared_ptr<Material> CharacterBuilder::Glow(const Color& color, float strength) {
    return CachedMaterial(color, 0.5f, strength);
}

GameObject* CharacterBuilder::Bone(const char* name, Transform* parent, const Vec3& localPosition) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

GameObject* CharacterBuilder::Part(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                                   std::shared_ptr<Material> material, const Vec3& localPosition,
                                   const Vec3& euler, const Vec3& scale) {
    GameObject* go = GameObject::Create(name, parent);
    Transform* t = go->transform();
    t->SetLocalPosition(localPosition);
    t->SetLocalRotation(math::Euler(euler));
    t->SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

GameObject* CharacterBuilder::Point(const char* name, Transform* parent, const Vec3& localPosition,
                                    const Quat& localRotation) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    go->transform()->SetLocalRotation(localRotation);
    return go;
}
