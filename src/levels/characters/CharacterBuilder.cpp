#include "levels/characters/CharacterBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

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

// ---- baking rigid parts

namespace {

// A part can be baked when nothing but its renderer hangs on it: no children,
// no other component, nothing special about how it draws.
MeshRenderer* RigidPart(GameObject* go) {
    if (!go->activeSelf() || go->transform()->childCount() != 0 || go->components().size() != 2)
        return nullptr;
    auto* r = dynamic_cast<MeshRenderer*>(go->components()[1].get());
    if (!r || !r->enabled() || !r->mesh || r->mesh->dynamic || r->group() || r->highlightGlow != 0.f)
        return nullptr;
    const Material* m = r->sharedMaterial().get();
    if (!m || m->blend != BlendMode::Opaque) return nullptr;
    return r;
}

// Everything of a part's look except its colour, which moves into the vertices.
struct LookKey {
    Color emission, glowColor;
    float glow, smoothness, rim, alpha;
    bool unlit, doubleSided, castShadows, receiveShadows;
    int layer;
    // Colours are carried relative to one part's: a channel that is zero in
    // one and not in another cannot be.
    int zeroChannels;

    explicit LookKey(const MeshRenderer& r) {
        const Material& m = *r.sharedMaterial();
        emission = m.emission;
        glowColor = m.glowColor;
        glow = m.glow;
        smoothness = m.smoothness;
        rim = m.rim;
        alpha = m.color.a;
        unlit = m.unlit;
        doubleSided = m.doubleSided;
        castShadows = r.castShadows;
        receiveShadows = r.receiveShadows;
        layer = r.gameObject()->layer();
        zeroChannels = (m.color.r == 0.f ? 1 : 0) | (m.color.g == 0.f ? 2 : 0) | (m.color.b == 0.f ? 4 : 0);
    }
    bool operator==(const LookKey&) const = default;
};

struct PartGroup {
    LookKey look;
    std::vector<MeshRenderer*> parts;
    std::vector<int> bones;  // per part, its bone in the model's skeleton

    // The baked mesh is drawn with its largest part's own material, and the
    // other parts' colours go into the vertices relative to it: the mesh looks
    // as the parts did, and a material swapped onto it (a dying alien's dark
    // look) covers the largest part exactly as it covered it before.
    const MeshRenderer& Largest() const {
        auto size = [](const MeshRenderer* r) {
            const Vec3 e = r->mesh->bounds().extents * glm::abs(r->transform()->localScale());
            return e.x * e.y * e.z;
        };
        return **std::max_element(
            parts.begin(), parts.end(),
            [&](const MeshRenderer* a, const MeshRenderer* b) { return size(a) < size(b); });
    }
};

// What a baked mesh is made of, byte for byte: each part's bone, mesh, pose
// and colour. Aliens built alike share one mesh; anything built differently
// (another look, edited proportions) gets its own.
std::string ContentKey(const PartGroup& g) {
    std::string key;
    auto put = [&](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof(v)); };
    for (size_t i = 0; i < g.parts.size(); ++i) {
        const MeshRenderer* r = g.parts[i];
        const Transform* t = r->transform();
        put(g.bones[i]);
        put(r->mesh->id());
        put(r->mesh->version());
        put(t->localPosition());
        put(t->localRotation());
        put(t->localScale());
        put(r->sharedMaterial()->color);
    }
    return key;
}

float Ratio(float c, float base) {
    return base > 0.f ? c / base : c;
}
// A part's colour as the vertices carry it under the base material's colour.
Color Relative(const Color& c, const Color& base) {
    return Color(Ratio(c.r, base.r), Ratio(c.g, base.g), Ratio(c.b, base.b), 1.f);
}

// Every part in its bone's space, following that bone.
std::shared_ptr<Mesh> Bake(const PartGroup& g, const std::string& name) {
    const Color base = g.Largest().sharedMaterial()->color;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    size_t n = 0;
    for (const MeshRenderer* r : g.parts) n += r->mesh->vertices.size();
    mesh->vertices.reserve(n);
    mesh->bones.reserve(n);
    for (size_t i = 0; i < g.parts.size(); ++i) {
        const MeshRenderer* r = g.parts[i];
        const Transform* t = r->transform();
        const size_t first = mesh->vertices.size();
        mesh->Append(*r->mesh, math::TRS(t->localPosition(), t->localRotation(), t->localScale()), g.bones[i]);
        const Color tint = Relative(r->sharedMaterial()->color, base);
        for (size_t v = first; v < mesh->vertices.size(); ++v) {
            Color& c = mesh->vertices[v].color;
            c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a);
        }
    }
    mesh->MarkChanged();
    return mesh;
}

}  // namespace

int CharacterBuilder::MergeRigidParts(GameObject* modelRoot) {
    Runtime* rt = Runtime::Current();
    if (!modelRoot || !rt) return 0;
    static std::unordered_map<std::string, std::shared_ptr<Mesh>> cache;
    // A mesh's vertices name their bone in one byte.
    constexpr size_t kMaxBones = 256;

    // Collect first: the tree changes as the parts go. The skeleton lists the
    // bones that carry parts, in the order the walk meets them.
    auto skeleton = std::make_shared<Skeleton>();
    std::vector<PartGroup> looks;
    std::vector<Transform*> stack{modelRoot->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        int bone = -1;
        for (Transform* c : t->children()) {
            MeshRenderer* r = RigidPart(c->gameObject());
            if (!r) {
                stack.push_back(c);
                continue;
            }
            if (bone < 0) {
                bone = static_cast<int>(skeleton->bones.size());
                skeleton->bones.emplace_back(t);
            }
            const LookKey look(*r);
            auto it = std::find_if(looks.begin(), looks.end(), [&](const PartGroup& g) { return g.look == look; });
            if (it == looks.end()) it = looks.insert(looks.end(), PartGroup{look, {}, {}});
            it->parts.push_back(r);
            it->bones.push_back(bone);
        }
    }
    if (skeleton->bones.size() > kMaxBones) {
        Log::Error("characters: '{}' has parts on {} bones, more than a mesh can name ({}); left as built",
                   modelRoot->name(), skeleton->bones.size(), kMaxBones);
        return 0;
    }

    // The root carries the first look itself; the others hang on it at no offset.
    // The skeleton's boxes hold every look, so the model is culled once.
    int made = 0;
    Bounds none;
    none.extents = Vec3(-1.f);  // as a mesh marks a bone it does not carry
    skeleton->bounds.assign(skeleton->bones.size(), none);
    for (const PartGroup& g : looks) {
        std::shared_ptr<Mesh>& mesh = cache[ContentKey(g)];
        if (!mesh) mesh = Bake(g, modelRoot->name() + " baked");
        for (size_t b = 0; b < mesh->boneBounds().size(); ++b) {
            const Bounds& box = mesh->boneBounds()[b];
            if (box.extents.x < 0.f) continue;
            if (skeleton->bounds[b].extents.x < 0.f)
                skeleton->bounds[b] = box;
            else
                skeleton->bounds[b].Encapsulate(box);
        }
        GameObject* holder = modelRoot;
        if (holder->GetComponent<MeshRenderer>() || holder->layer() != g.look.layer) {
            holder = GameObject::Create(modelRoot->name() + "Mesh", modelRoot->transform());
            holder->SetLayer(g.look.layer);
        }
        auto* r = holder->AddComponent<MeshRenderer>(mesh, g.Largest().sharedMaterial());
        r->SetSkeleton(skeleton);
        r->castShadows = g.look.castShadows;
        r->receiveShadows = g.look.receiveShadows;
        ++made;
        for (MeshRenderer* part : g.parts) rt->DestroyNow(*part->gameObject());
    }
    return made;
}
