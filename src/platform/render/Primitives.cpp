/*
 * Builds meshes on the CPU. Capsule, Cylinder, Cone and Torus describe a profile of radius and
 * height that Lathe sweeps around Y, while the other shapes place their vertices directly.
 * Triangles are emitted without care for their winding; FixWinding then turns them to agree with
 * the vertex normals, so outward normals must be set before it runs. Each builder ends by marking
 * the mesh changed, directly or inside Lathe.
 */
#include "platform/render/Primitives.h"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {
namespace {

using math::kPi;

// One point of a lathe profile: radius and height, with the profile normal.
struct ProfilePoint {
    // A radius of exactly 0 makes the point a pole, which Lathe joins with single triangles
    // instead of quads.
    float r, y;
    float nr, ny;
    bool breakBefore = false;  // start a new strip (hard edge) at this point
};

// Sweeps the profile around Y. Rings of consecutive points form quads.
std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments, const Color& color) {
    auto mesh = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    std::vector<int> ringStart;
    for (const auto& p : profile) {
        ringStart.push_back(static_cast<int>(mesh->vertices.size()));
        // The last vertex repeats the first one's place at the full turn, so quads never have to
        // wrap their indices: 12 segments give rings of 13 vertices.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            MeshVertex v;
            v.position = {p.r * c, p.y, p.r * sn};
            v.normal = math::SafeNormalize(Vec3(p.nr * c, p.ny, p.nr * sn));
            v.color = color;
            mesh->vertices.push_back(v);
        }
    }
    for (size_t i = 1; i < profile.size(); ++i) {
        // The points on both sides of a break usually share a place but not a normal. Leaving out
        // the quads between them keeps the edge hard.
        if (profile[i].breakBefore) continue;
        auto a0 = static_cast<std::uint32_t>(ringStart[i - 1]), b0 = static_cast<std::uint32_t>(ringStart[i]);
        // At a pole the whole ring falls on one point, so one triangle of each quad would have no
        // area. That half is left out: a and a1 coincide in the first triangle, b and b1 in the
        // second.
        bool degenerateA = profile[i - 1].r == 0.f, degenerateB = profile[i].r == 0.f;
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = a0 + s, a1 = a0 + s + 1, b = b0 + s, b1 = b0 + s + 1;
            if (!degenerateA) mesh->indices.insert(mesh->indices.end(), {a, b, a1});
            if (!degenerateB) mesh->indices.insert(mesh->indices.end(), {a1, b, b1});
        }
    }
    Primitives::FixWinding(*mesh);
    mesh->MarkChanged();
    return mesh;
}

// Adds octaves of noise, each with half the weight and about twice the frequency of the one
// before. Dividing by the total weight, 1 + 0.5 + 0.25 = 1.75 for three octaves, keeps the range
// that of a single octave. With no octaves the result is 0.
float Fbm(const Vec3& p, int octaves, int seed) {
    float sum = 0.f, amp = 1.f, norm = 0.f;
    Vec3 q = p;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * stb_perlin_noise3_seed(q.x, q.y, q.z, 0, 0, 0, seed + o * 31);
        norm += amp;
        amp *= 0.5f;
        q *= 2.03f;
    }
    return norm > 0.f ? sum / norm : 0.f;
}

}  // namespace

// Compares each triangle's geometric normal with the sum of its vertex normals and swaps two
// indices when they point apart. A triangle without area gives 0 and stays as it is, as do one or
// two leftover indices at the end.
void Primitives::FixWinding(Mesh& mesh) {
    auto& idx = mesh.indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[idx[i]];
        const MeshVertex& b = mesh.vertices[idx[i + 1]];
        const MeshVertex& c = mesh.vertices[idx[i + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.f) std::swap(idx[i + 1], idx[i + 2]);
    }
}

std::shared_ptr<Mesh> Primitives::Icosphere(const IcosphereSettings& s) {
    // The golden ratio: with it the twelve points below are the corners of a regular icosahedron,
    // which the next step brings to unit length.
    const float t = (1.f + std::sqrt(5.f)) * 0.5f;
    std::vector<Vec3> pts = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : pts) p = glm::normalize(p);
    std::vector<std::uint32_t> tris = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                       4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                       6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    // Each level splits every triangle into four, so the count grows from 20 to 80 to 320 at two
    // levels and reaches 81920 at six.
    int subdiv = std::clamp(s.subdivisions, 0, 6);
    for (int level = 0; level < subdiv; ++level) {
        // Midpoints already made at this level, by edge. Neighbouring triangles walk their common
        // edge in opposite directions, so the key puts the smaller index first and both get the
        // same vertex. Separate copies would break the smooth normals along the edge.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mid;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            auto id = static_cast<std::uint32_t>(pts.size());
            pts.push_back(glm::normalize(pts[a] + pts[b]));
            mid.emplace(key, id);
            return id;
        };
        std::vector<std::uint32_t> next;
        next.reserve(tris.size() * 4);
        for (size_t i = 0; i < tris.size(); i += 3) {
            std::uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three triangles at the corners, then the one between the midpoints.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        tris = std::move(next);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Icosphere";
    mesh->vertices.reserve(pts.size());
    // Only the low byte reaches the noise function, so seeds 5 and 261 both pass 5. Their shifts
    // still differ: 5 % 97 is 5, while 261 % 97 is 67.
    const int seed = static_cast<int>(s.seed & 0xffu);
    // Different seeds also sample different regions of the noise field.
    const Vec3 shift(static_cast<float>(s.seed % 97u) * 1.37f, static_cast<float>(s.seed % 89u) * 2.11f,
                     static_cast<float>(s.seed % 83u) * 0.73f);
    // Kept per point because the flat colours below need the elevations again, after the vertices
    // are built.
    std::vector<float> elevation(pts.size(), 0.f);
    for (size_t i = 0; i < pts.size(); ++i) {
        float e = 0.f;
        // The noise is stretched by 1.6 and then limited: a raw -0.5 becomes -0.8, and a floor of
        // -0.2 raises that to -0.2. Without noise the elevation stays 0, which is also what
        // colorAt receives.
        if (s.noise != 0.f)
            e = std::clamp(Fbm(pts[i] * s.noiseFrequency + shift, std::max(1, s.noiseOctaves), seed) * 1.6f,
                           std::max(s.floor, -1.f), 1.f);
        elevation[i] = e;
        MeshVertex v;
        // With radius 10, noise 0.1 and elevation 0.5 the point lies at 10 * 1.05 = 10.5.
        v.position = pts[i] * (s.radius * (1.f + s.noise * e));
        // The direction from the centre is exact for a plain sphere. On a displaced one it serves
        // to tell FixWinding which side is out, before the normals are recalculated from the
        // surface.
        v.normal = pts[i];
        v.color = s.colorAt ? s.colorAt(pts[i], e) : s.color;
        mesh->vertices.push_back(v);
    }
    mesh->indices = std::move(tris);
    FixWinding(*mesh);
    if (s.noise != 0.f) mesh->RecalculateNormals();
    if (s.flat) {
        // Each facet takes the colour of its own centre, so colour bands stay
        // crisp instead of blending across the facets of a coast.
        std::vector<Color> faceColor;
        // Must run before Flatten, while the indices still refer to pts and elevation.
        if (s.colorAt) {
            const auto& idx = mesh->indices;
            faceColor.reserve(idx.size() / 3);
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                Vec3 dir = glm::normalize(pts[idx[i]] + pts[idx[i + 1]] + pts[idx[i + 2]]);
                float e = (elevation[idx[i]] + elevation[idx[i + 1]] + elevation[idx[i + 2]]) / 3.f;
                faceColor.push_back(s.colorAt(dir, e));
            }
        }
        mesh->Flatten();
        // Facet f now owns vertices 3f to 3f + 2, so facet 5 paints 15, 16 and 17. Without colorAt
        // the list is empty and the vertex colours stay.
        for (size_t f = 0; f < faceColor.size(); ++f)
            for (size_t k = 0; k < 3; ++k) mesh->vertices[f * 3 + k].color = faceColor[f];
    }
    mesh->MarkChanged();
    return mesh;
}

// Each face gets four vertices of its own, 24 in all, because corners shared between faces could
// not hold three different normals.
std::shared_ptr<Mesh> Primitives::Box(const Vec3& size, const Color& color) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0.f);
            n[axis] = static_cast<float>(sign);
            Vec3 u(0.f), w(0.f);
            u[(axis + 1) % 3] = 1.f;
            w[(axis + 2) % 3] = 1.f;
            auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                // A corner of the cube from -1 to 1, scaled to the half size on the next line.
                // Both signs of an axis use the same corner order, so one of the two faces is
                // wound inwards until FixWinding runs.
                Vec3 p = n + u * c[0] + w * c[1];
                mesh->vertices.push_back({p * h, n, color});
            }
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    FixWinding(*mesh);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> Primitives::RoundedBox(const Vec3& size, float radius, int segments,
                                             const Color& color) {
    Vec3 h = glm::max(size * 0.5f, Vec3(1e-4f));
    // The rounding cannot exceed the smallest half size: a box of 2 x 1 x 1 with radius 0.8 gets
    // 0.5. The minimum half size above keeps this upper limit positive.
    float r = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
    if (r <= 0.f) return Box(size, color);
    segments = std::clamp(segments, 1, 16);
    // Grid coordinates along one axis of half size hh: the rounded band at
    // each end in `segments` steps, the flat middle as one span.
    auto axisCoords = [&](float hh) {
        // For hh = 1, r = 0.25 and two segments this gives -1, -0.927, -0.75, 0.75, 0.927 and 1.
        std::vector<float> c;
        for (int k = 0; k <= segments; ++k) {
            float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            c.push_back(-hh + r * (1.f - std::cos(a)));
        }
        for (int k = 0; k <= segments; ++k) {
            float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            float v = hh - r + r * std::sin(a);
            // When the radius equals the half size the two bands meet in the middle, and the
            // second would repeat the first one's last coordinate, leaving a strip of no width.
            if (k == 0 && std::abs(v - c.back()) < 1e-6f) continue;
            c.push_back(v);
        }
        return c;
    };
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "RoundedBox";
    Vec3 inner = h - Vec3(r);
    for (int axis = 0; axis < 3; ++axis) {
        int ua = (axis + 1) % 3, wa = (axis + 2) % 3;
        std::vector<float> cu = axisCoords(h[ua]), cw = axisCoords(h[wa]);
        for (int sign = -1; sign <= 1; sign += 2) {
            auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (float w : cw) {
                for (float u : cu) {
                    Vec3 p(0.f);
                    p[axis] = static_cast<float>(sign) * h[axis];
                    p[ua] = u;
                    p[wa] = w;
                    // The nearest point of the inner box, which is smaller by r on every side.
                    // Going out from it by r rounds edges and corners, while on the flat middle
                    // the offset runs straight along the axis. As p lies on the outer box, the
                    // offset is at least r long and has a direction.
                    Vec3 core = glm::clamp(p, -inner, inner);
                    Vec3 n = math::SafeNormalize(p - core);
                    mesh->vertices.push_back({core + n * r, n, color});
                }
            }
            auto nu = static_cast<std::uint32_t>(cu.size());
            for (std::uint32_t j = 0; j + 1 < cw.size(); ++j) {
                for (std::uint32_t i = 0; i + 1 < nu; ++i) {
                    std::uint32_t a = base + j * nu + i, b = a + 1, c = a + nu, d = c + 1;
                    mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
                }
            }
        }
    }
    FixWinding(*mesh);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings,
                                          const Color& color) {
    radius = std::max(radius, 1e-4f);
    // The height counts both caps: radius 0.5 and height 2 leave 0.5. A height below twice the
    // radius leaves 0, which makes a sphere.
    float half = std::max(height * 0.5f, radius) - radius;  // half length of the straight part
    rings = std::clamp(rings, 1, 32);
    std::vector<ProfilePoint> prof;
    for (int i = 0; i <= rings; ++i) {  // bottom cap, pole first
        float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
        prof.push_back({radius * std::cos(a), -half + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    // The bottom cap ends and this one starts at full radius, without a break, so Lathe joins the
    // two rings into the straight wall.
    for (int i = 0; i <= rings; ++i) {  // top cap, equator first
        float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
        prof.push_back({radius * std::cos(a), half + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    // The cosine of a quarter turn is not exactly 0 in floats, but Lathe finds poles by comparing
    // with 0 exactly.
    prof.front().r = 0.f;
    prof.back().r = 0.f;
    auto m = Lathe(prof, segments, color);
    m->name = "Capsule";
    return m;
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments, const Color& color) {
    float h = height * 0.5f;
    // Each rim appears twice, once with the normal of the cap and once with that of the wall, and
    // the break keeps the two apart. Twelve segments give 12 + 24 + 12 = 48 triangles.
    std::vector<ProfilePoint> prof = {{0.f, -h, 0.f, -1.f},         {radius, -h, 0.f, -1.f},
                                      {radius, -h, 1.f, 0.f, true}, {radius, h, 1.f, 0.f},
                                      {radius, h, 0.f, 1.f, true},  {0.f, h, 0.f, 1.f}};
    auto m = Lathe(prof, segments, color);
    m->name = "Cylinder";
    return m;
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments, const Color& color) {
    float h = height * 0.5f;
    float len = std::sqrt(radius * radius + height * height);
    // The normal at right angles to the slanted side: radius 3 and height 4 give a length of 5 and
    // the normal (0.8, 0.6). A cone without any size falls back to pointing straight outwards.
    float nr = len > 0.f ? height / len : 1.f, ny = len > 0.f ? radius / len : 0.f;
    std::vector<ProfilePoint> prof = {
        {0.f, -h, 0.f, -1.f}, {radius, -h, 0.f, -1.f}, {radius, -h, nr, ny, true}, {0.f, h, nr, ny}};
    auto m = Lathe(prof, segments, color);
    m->name = "Cone";
    return m;
}

std::shared_ptr<Mesh> Primitives::Torus(float majorRadius, float minorRadius, int majorSegments,
                                        int minorSegments, const Color& color) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    std::vector<ProfilePoint> prof;
    // The profile is a full circle whose last point repeats the first, so the tube closes without
    // a special case in Lathe.
    for (int i = 0; i <= minorSegments; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(minorSegments);
        prof.push_back(
            {majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a), std::cos(a), std::sin(a)});
    }
    auto m = Lathe(prof, majorSegments, color);
    m->name = "Torus";
    return m;
}

std::shared_ptr<Mesh> Primitives::Quad(const Vec2& size, const Color& color) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    Vec2 h = size * 0.5f;
    Vec3 n(0.f, 0.f, -1.f);
    mesh->vertices = {{{-h.x, -h.y, 0.f}, n, color},
                      {{h.x, -h.y, 0.f}, n, color},
                      {{h.x, h.y, 0.f}, n, color},
                      {{-h.x, h.y, 0.f}, n, color}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    // The indices above wind towards +Z while the normals point to -Z, so this turns 0, 1, 2 into
    // 0, 2, 1, and likewise the second triangle.
    FixWinding(*mesh);
    mesh->MarkChanged();
    return mesh;
}

void Primitives::Tube(const std::vector<Vec3>& path, float radius, int sides, const Color& color, Mesh& out) {
    out.vertices.clear();
    out.indices.clear();
    sides = std::clamp(sides, 3, 32);
    if (path.size() < 2) {
        // The emptied mesh is marked too, since its old contents are already gone.
        out.MarkChanged();
        return;
    }
    // Parallel-transported frame so the tube does not twist along the path.
    Vec3 tangent = math::SafeNormalize(path[1] - path[0]);
    // The first two points coincide, so any direction will do until the path gives one.
    if (glm::dot(tangent, tangent) == 0.f) tangent = math::Up;
    // A tangent close to vertical would give a cross product near zero with Up, so Right takes its
    // place there.
    Vec3 normal = glm::cross(tangent, std::abs(tangent.y) < 0.9f ? math::Up : math::Right);
    normal = glm::normalize(normal);
    const auto ring = static_cast<std::uint32_t>(sides + 1);
    for (size_t i = 0; i < path.size(); ++i) {
        // Inner points take the direction between both neighbours, so a ring at a bend stands
        // midway between the two segments. The ends have just one segment to follow.
        Vec3 t;
        if (i == 0)
            t = path[1] - path[0];
        else if (i + 1 == path.size())
            t = path[i] - path[i - 1];
        else
            t = path[i + 1] - path[i - 1];
        t = math::SafeNormalize(t);
        // Repeated points, or a path that turns straight back, give no direction; the previous
        // ring's is kept.
        if (glm::dot(t, t) == 0.f) t = tangent;
        // Takes the part along the new direction out of the previous normal, which turns it as
        // little as possible. With normal +Z and direction (0.707, 0, 0.707) the result is
        // (-0.707, 0, 0.707).
        normal = math::SafeNormalize(normal - t * glm::dot(normal, t));
        // The old normal lay along the new direction and nothing of it is left, so a fresh one is
        // chosen; the tube may twist at this point.
        if (glm::dot(normal, normal) == 0.f)
            normal = glm::normalize(glm::cross(t, math::Right + math::Up * 0.5f));
        tangent = t;
        Vec3 binormal = glm::cross(t, normal);
        // As in Lathe, the first vertex is repeated to close the ring, which is why a ring counts
        // sides + 1.
        for (int s = 0; s <= sides; ++s) {
            float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(sides);
            Vec3 n = normal * std::cos(a) + binormal * std::sin(a);
            out.vertices.push_back({path[i] + n * radius, n, color});
        }
        if (i > 0) {
            // With 8 sides a ring has 9 vertices, so ring 2 starts at 18 and is joined to ring 1
            // at 9 by 16 triangles. The first ring has nothing before it to join, and the ends of
            // the tube stay open.
            auto b0 = static_cast<std::uint32_t>((i - 1) * ring), b1 = static_cast<std::uint32_t>(i * ring);
            for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(sides); ++s)
                out.indices.insert(out.indices.end(),
                                   {b0 + s, b1 + s, b0 + s + 1, b0 + s + 1, b1 + s, b1 + s + 1});
        }
    }
    FixWinding(out);
    out.MarkChanged();
}

}  // namespace engine
