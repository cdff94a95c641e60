/*
 * Generates a planet's ground and decoration from a PlanetLook. Build makes the terrain first,
 * then scatters rocks, crystals, trees, bushes and tufts, baking them into merged meshes; trees,
 * bushes and tufts share the Plants mesh. One Scatter serves all of them: it holds the random
 * generator and the list of occupied places, so earlier kinds take their room first and later ones
 * must fit around them. Because the draws come from one sequence, adding or removing a draw
 * changes what is placed after it.
 */
#include "levels/planet/PlanetArt.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"

namespace om::levels {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

// The weight is clamped, so a value outside 0..1 gives one of the two end colours rather than
// overshooting.
Color Mix(const Color& a, const Color& b, float t) {
    return a + (b - a) * math::Clamp01(t);
}
Color Shade(const Color& c, float f) {
    return Color(Vec3(c) * f, c.a);
}

// Low-frequency patches over the sphere, in -1..1.
float Patch(const Vec3& d) {
    return std::sin(d.x * 4.1f + 0.3f) * std::sin(d.y * 3.3f + 1.7f) * std::sin(d.z * 4.7f + 2.9f) * 1.6f;
}

// Hands out surface directions that don't crowd each other. It keeps a reference to the caller's
// spots, so that vector must outlive it; accepted places are stored for the object's whole life.
class Scatter {
public:
    Scatter(std::uint32_t seed, const std::vector<PlanetSpot>& spots, float radius)
        : rng_(seed), spots_(spots), radius_(radius) {}

    float Range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    // A random direction clear of every spot and of what was placed before.
    bool Next(float ownClearance, Vec3& out) {
        // Gives up after 60 rejected tries instead of looping forever on a crowded planet; out is
        // then left untouched.
        for (int attempt = 0; attempt < 60; ++attempt) {
            // A uniform height with a uniform angle spreads points evenly over the sphere's area;
            // picking two uniform angles would bunch them at the poles.
            float z = Range(-1.f, 1.f);
            float a = Range(0.f, 2.f * math::kPi);
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            Vec3 d(r * std::cos(a), z, r * std::sin(a));
            if (Clear(d, ownClearance)) {
                placed_.push_back({d, ownClearance});
                out = d;
                return true;
            }
        }
        return false;
    }

private:
    // Both clearances are added: a spot of 2.5 and a rock needing 1.2 must be at least 3.7 apart
    // along the ground.
    bool Clear(const Vec3& d, float own) const {
        for (const auto& s : spots_)
            if (ArcDistance(d, glm::normalize(s.direction)) < s.clearance + own) return false;
        for (const auto& p : placed_)
            if (ArcDistance(d, p.first) < p.second + own) return false;
        return true;
    }
    float ArcDistance(const Vec3& a, const Vec3& b) const {
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // so it is clamped. Angle times radius is the distance along the surface.
        return std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f)) * radius_;
    }

    std::mt19937 rng_;
    const std::vector<PlanetSpot>& spots_;
    std::vector<std::pair<Vec3, float>> placed_;
    float radius_;
};

void AddRenderer(engine::Transform* parent, const char* name, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<engine::Material> material, bool castShadows = true) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* r = go->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    r->castShadows = castShadows;
}

}  // namespace

// Polar 0 is straight up, (0, 1, 0); polar 90 gives (1, 0, 0) at azimuth 0 and (0, 0, 1) at
// azimuth 90.
Vec3 PlanetArt::Direction(float polar, float azimuth) {
    float p = polar * math::kDeg2Rad, a = azimuth * math::kDeg2Rad;
    return Vec3(std::sin(p) * std::cos(a), std::cos(p), std::sin(p) * std::sin(a));
}

Quat PlanetArt::Upright(const Vec3& direction, float turn) {
    Vec3 up = glm::normalize(direction);
    // The turn is applied first, about the object's own up, and the tilt to the surface second.
    // Swapped, the turn would swing the object off its direction.
    return math::FromToRotation(math::Up, up) * math::AngleAxis(turn, math::Up);
}

void PlanetArt::Build(engine::Transform* parent, const PlanetLook& look,
                      const std::vector<PlanetSpot>& keepClear) {
    const float R = look.radius;

    // Terrain: a gently rolling faceted sphere; the walkable collider is the
    // plain sphere of the same radius, so the noise stays small.
    engine::IcosphereSettings ground;
    ground.subdivisions = 4;
    ground.radius = R;
    ground.noise = look.terrainNoise;
    ground.noiseFrequency = look.terrainFrequency;
    ground.seed = look.seed;
    ground.flat = true;
    ground.colorAt = [look](const Vec3& d, float elevation) {
        float p = Patch(d);
        Color grass = Mix(look.grassLow, look.grassHigh, 0.5f + 0.5f * p);
        // Sand fades in below -0.55 and is complete at -0.8, since 0.25 * 4 = 1.
        if (elevation < -0.55f) grass = Mix(grass, look.sand, (-0.55f - elevation) * 4.f);
        return Shade(grass, 0.94f + 0.06f * elevation);
    };
    auto terrain = engine::Primitives::Icosphere(ground);
    auto terrainMat = engine::Material::Create();
    terrainMat->smoothness = 0.08f;
    terrainMat->rim = 0.25f;
    AddRenderer(parent, "Terrain", terrain, terrainMat, false);

    Scatter scatter(look.seed * 7919u + 13u, keepClear, R);

    // Rocks: lumpy low-poly stones, half sunk into the ground.
    auto rocks = std::make_shared<Mesh>();
    for (int i = 0; i < look.rocks; ++i) {
        float size = scatter.Range(0.35f, 1.05f);
        Vec3 d;
        // Running out of room ends this kind for good, so a planet may carry fewer rocks than
        // asked for; the later kinds still try.
        if (!scatter.Next(size + 0.4f, d)) break;
        engine::IcosphereSettings s;
        s.subdivisions = 1;
        s.radius = size;
        s.noise = 0.28f;
        // Each stone gets its own noise seed: with look.seed 7 they are 7, 108, 209 and so on.
        s.seed = look.seed + 101u * static_cast<std::uint32_t>(i);
        Color c = Shade(look.rock, scatter.Range(0.85f, 1.1f));
        s.colorAt = [c](const Vec3& dir, float e) { return Shade(c, 0.9f + 0.15f * e + 0.08f * dir.y); };
        auto stone = engine::Primitives::Icosphere(s);
        Quat q = Upright(d, scatter.Range(0.f, 360.f)) * math::Euler(scatter.Range(-15.f, 15.f), 0.f, 0.f);
        Vec3 scale(1.f, scatter.Range(0.55f, 0.8f), scatter.Range(0.8f, 1.2f));
        // A stone of size 1 has its centre 0.2 below the surface, so it looks set into the ground.
        rocks->Append(*stone, math::TRS(d * (R - size * 0.2f), q, scale));
    }
    rocks->MarkChanged();
    auto rockMat = engine::Material::Create();
    rockMat->smoothness = 0.15f;
    AddRenderer(parent, "Rocks", rocks, rockMat);

    // Crystal clusters: glowing shards leaning out of a common root.
    auto crystals = std::make_shared<Mesh>();
    for (int i = 0; i < look.crystalClusters; ++i) {
        Vec3 d;
        if (!scatter.Next(1.0f, d)) break;
        // Clusters cycle through 3, 4 and 5 shards, and the third of each three takes the
        // alternative colour.
        Color c = (i % 3 == 2) ? look.crystalAlt : look.crystal;
        Quat base = Upright(d, scatter.Range(0.f, 360.f));
        int shards = 3 + i % 3;
        for (int k = 0; k < shards; ++k) {
            float h = scatter.Range(0.6f, 1.4f) * (k == 0 ? 1.3f : 1.f);
            auto shard = engine::Primitives::Cone(scatter.Range(0.14f, 0.24f), h, 5,
                                                  Shade(c, scatter.Range(0.9f, 1.1f)));
            // The first shard stands upright and is made taller; the rest lean outwards at even
            // angles around it. With four shards the outer three sit at 120, 240 and 360 degrees.
            Quat lean = k == 0
                            ? math::Identity
                            : math::AngleAxis(static_cast<float>(k) * 360.f / static_cast<float>(shards - 1),
                                              math::Up) *
                                  math::AngleAxis(scatter.Range(20.f, 38.f), math::Right);
            // Shifted along the shard's own leaning axis, so the shards of a cluster start near
            // one root.
            Vec3 offset = (base * lean) * Vec3(0.f, h * 0.45f, 0.f);
            crystals->Append(*shard, math::TRS(d * (R - 0.05f) + offset, base * lean, Vec3(1.f)));
        }
    }
    crystals->MarkChanged();
    auto crystalMat = engine::Material::Create();
    crystalMat->emission = Color(0.18f, 0.30f, 0.34f, 1.f);
    crystalMat->smoothness = 0.8f;
    crystalMat->rim = 0.6f;
    AddRenderer(parent, "Crystals", crystals, crystalMat);

    // Trees and bushes: round crowns on short trunks.
    auto plants = std::make_shared<Mesh>();
    for (int i = 0; i < look.trees; ++i) {
        Vec3 d;
        if (!scatter.Next(0.9f, d)) break;
        float h = scatter.Range(0.9f, 1.5f);
        Quat q = Upright(d, scatter.Range(0.f, 360.f));
        auto trunk = engine::Primitives::Cylinder(0.12f, h, 6, Color(0.55f, 0.38f, 0.25f, 1.f));
        plants->Append(*trunk, math::TRS(d * R + q * Vec3(0.f, h * 0.5f, 0.f), q, Vec3(1.f)));
        if (look.spireTrees) {
            // Three stacked cones, narrowing upwards.
            Color leaf = Shade(look.leaves, scatter.Range(0.9f, 1.15f));
            float w = scatter.Range(0.55f, 0.75f);
            for (int k = 0; k < 3; ++k) {
                float ch = w * 1.5f;
                auto cone = engine::Primitives::Cone(w, ch, 6, Shade(leaf, 0.9f + 0.08f * k));
                plants->Append(
                    *cone,
                    math::TRS(d * R + q * Vec3(0.f, h * 0.6f + k * w * 0.7f + ch * 0.5f, 0.f), q, Vec3(1.f)));
                // Each cone is 0.72 as wide as the one before: 0.6, 0.432, 0.311. Height and lift
                // are computed from w, so it must shrink only after the cone is placed.
                w *= 0.72f;
            }
            continue;
        }
        engine::IcosphereSettings crown;
        crown.subdivisions = 1;
        crown.radius = scatter.Range(0.55f, 0.8f);
        crown.noise = 0.12f;
        crown.seed = look.seed + 31u * static_cast<std::uint32_t>(i);
        Color leaf = Shade(look.leaves, scatter.Range(0.9f, 1.15f));
        crown.colorAt = [leaf](const Vec3& dir, float) {
            return Shade(leaf, 0.85f + 0.2f * std::max(0.f, dir.y));
        };
        auto top = engine::Primitives::Icosphere(crown);
        plants->Append(
            *top, math::TRS(d * R + q * Vec3(0.f, h + crown.radius * 0.6f, 0.f), q, Vec3(1.f, 0.9f, 1.f)));
    }
    for (int i = 0; i < look.bushes; ++i) {
        Vec3 d;
        if (!scatter.Next(0.5f, d)) break;
        Quat q = Upright(d, scatter.Range(0.f, 360.f));
        engine::IcosphereSettings bush;
        bush.subdivisions = 1;
        bush.radius = scatter.Range(0.3f, 0.5f);
        bush.noise = 0.15f;
        bush.seed = look.seed + 57u * static_cast<std::uint32_t>(i);
        Color leaf = Shade(look.grassLow, scatter.Range(0.75f, 0.95f));
        bush.colorAt = [leaf](const Vec3&, float e) { return Shade(leaf, 0.95f + 0.1f * e); };
        auto b = engine::Primitives::Icosphere(bush);
        plants->Append(*b, math::TRS(d * (R + bush.radius * 0.3f), q, Vec3(1.3f, 0.8f, 1.1f)));
        if (i % 2 == 0) {
            // A few flowers on every other bush.
            for (int f = 0; f < 3; ++f) {
                auto bloom = engine::Primitives::Icosphere(
                    {.subdivisions = 0, .radius = 0.08f, .color = look.flowers});
                // Flowers sit near the top of the bush, at 0.9 of its radius above the ground, and
                // shift sideways in the bush's own frame through q.
                Vec3 local(scatter.Range(-0.3f, 0.3f), bush.radius * 0.9f, scatter.Range(-0.3f, 0.3f));
                plants->Append(*bloom, math::TRS(d * R + q * local, q, Vec3(1.f)));
            }
        }
    }
    for (int i = 0; i < look.tufts; ++i) {
        Vec3 d;
        if (!scatter.Next(0.15f, d)) break;
        Quat q = Upright(d, scatter.Range(0.f, 360.f));
        Color blade = Shade(look.grassHigh, scatter.Range(0.8f, 1.0f));
        for (int k = 0; k < 3; ++k) {
            float h = scatter.Range(0.2f, 0.38f);
            auto cone = engine::Primitives::Cone(0.05f, h, 4, blade);
            // Three blades at 0, 120 and 240 degrees, each tipped 18 degrees outwards; the lean is
            // applied before the turn.
            Quat lean =
                math::AngleAxis(120.f * static_cast<float>(k), math::Up) * math::AngleAxis(18.f, math::Right);
            plants->Append(*cone,
                           math::TRS(d * R + (q * lean) * Vec3(0.f, h * 0.5f, 0.f), q * lean, Vec3(1.f)));
        }
    }
    plants->MarkChanged();
    auto plantMat = engine::Material::Create();
    plantMat->smoothness = 0.1f;
    AddRenderer(parent, "Plants", plants, plantMat);
}

}  // namespace om::levels
