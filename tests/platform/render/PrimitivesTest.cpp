/*
 * Checks generated meshes by their geometry: which way triangles wind, how large the bounds are,
 * and how many vertices and triangles come out. Winding is tested by comparing a triangle's cross
 * product with a direction known to point outwards. For convex shapes that direction starts at the
 * origin, while the torus needs its own reference because its inner faces look towards the middle.
 * The rest covers seeded noise, rebuilding a tube in an existing mesh and appending with a
 * mirroring transform.
 */
#include "platform/render/Primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace engine {
namespace {

// One row of the table below; make is called inside the loop, so a mesh is built only when its row
// is tested.
struct Shape {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 size;  // expected bounds size
};

// Every face of a convex shape must wind outwards (its normal points away
// from the centre), or back-face culling would eat it.
void ExpectOutwardWinding(const Mesh& m, const std::string& name) {
    // Counted rather than checked per triangle, so a wrongly wound shape gives one failure with
    // its total.
    int bad = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3& a = m.vertices[m.indices[i]].position;
        const Vec3& b = m.vertices[m.indices[i + 1]].position;
        const Vec3& c = m.vertices[m.indices[i + 2]].position;
        Vec3 n = glm::cross(b - a, c - a);
        // Compares the squared length, so triangles with a cross product shorter than 1e-7 are
        // skipped: their direction is mostly rounding error.
        if (glm::dot(n, n) < 1e-14f) continue;  // degenerate slivers at poles
        // The triangle's midpoint serves as the outward direction, which holds only for a convex
        // shape with the origin inside it.
        if (glm::dot(n, (a + b + c) / 3.f) <= 0.f) ++bad;
    }
    EXPECT_EQ(bad, 0) << name;
}

TEST(PrimitivesTest, ConvexShapesWindOutwardsWithRightBounds) {
    const Shape shapes[] = {
        {"box",
         [] {
             return Primitives::Box({2, 4, 6});
         },
         {2, 4, 6}},
        {"rounded box",
         [] {
             return Primitives::RoundedBox({2, 1, 3}, 0.3f, 3);
         },
         {2, 1, 3}},
        {"capsule", [] { return Primitives::Capsule(0.5f, 3.f); }, {1, 3, 1}},
        {"cylinder", [] { return Primitives::Cylinder(1.f, 2.f, 16); }, {2, 2, 2}},
        {"cone", [] { return Primitives::Cone(1.f, 2.f, 16); }, {2, 2, 2}},
        {"icosphere", [] { return Primitives::Icosphere({.subdivisions = 3, .radius = 2.f}); }, {4, 4, 4}},
    };
    for (const auto& s : shapes) {
        auto m = s.make();
        ASSERT_FALSE(m->indices.empty()) << s.name;
        ExpectOutwardWinding(*m, s.name);
        Vec3 size = m->bounds().size();
        // The tolerance leaves room for facets that stop slightly short of the true curve.
        EXPECT_NEAR(size.x, s.size.x, 0.02f) << s.name;
        EXPECT_NEAR(size.y, s.size.y, 0.02f) << s.name;
        EXPECT_NEAR(size.z, s.size.z, 0.02f) << s.name;
        for (const auto& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-3f) << s.name;
    }
}

TEST(PrimitivesTest, TorusAndQuadFaceTheRightWay) {
    auto t = Primitives::Torus(2.f, 0.5f);
    // Every torus face points away from its tube's centre circle.
    for (size_t i = 0; i + 2 < t->indices.size(); i += 3) {
        const Vec3& a = t->vertices[t->indices[i]].position;
        const Vec3& b = t->vertices[t->indices[i + 1]].position;
        const Vec3& c = t->vertices[t->indices[i + 2]].position;
        Vec3 mid = (a + b + c) / 3.f;
        // The nearest point on the tube's centre circle: drop y, then scale to the ring radius 2.
        // It must match the first argument to Torus.
        Vec3 ring = glm::normalize(Vec3(mid.x, 0.f, mid.z)) * 2.f;
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), mid - ring), 0.f);
    }
    auto q = Primitives::Quad({2, 1});
    const Vec3& a = q->vertices[q->indices[0]].position;
    Vec3 n = glm::cross(q->vertices[q->indices[1]].position - a, q->vertices[q->indices[2]].position - a);
    EXPECT_LT(n.z, 0.f);  // towards a camera looking along +Z
}

TEST(PrimitivesTest, IcosphereNoiseIsSeededAndColoursFollowElevation) {
    IcosphereSettings s{.subdivisions = 3, .radius = 10.f, .noise = 0.1f, .seed = 4};
    s.colorAt = [](const Vec3&, float e) { return e > 0.f ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1); };
    auto a = Primitives::Icosphere(s), b = Primitives::Icosphere(s);
    // Only the seed changes, so any difference between a and c comes from it.
    s.seed = 5;
    auto c = Primitives::Icosphere(s);
    ASSERT_EQ(a->vertices.size(), b->vertices.size());
    float diff = 0.f, spread = 0.f;
    int red = 0;
    for (size_t i = 0; i < a->vertices.size(); ++i) {
        EXPECT_EQ(a->vertices[i].position, b->vertices[i].position);
        diff += glm::length(a->vertices[i].position - c->vertices[i].position);
        float r = glm::length(a->vertices[i].position);
        // Noise of 0.1 on a radius of 10 moves a vertex by at most 1, giving 9 to 11 with a little
        // room for rounding.
        EXPECT_LE(r, 11.001f);
        EXPECT_GE(r, 8.999f);
        spread = std::max(spread, std::abs(r - 10.f));
        // Adds 1 for a red vertex; the checks after the loop want some red and some not, so both
        // sides of elevation 0 must occur.
        red += a->vertices[i].color.r > 0.5f;
    }
    EXPECT_GT(diff, 1.f);     // another seed, another planet
    EXPECT_GT(spread, 0.3f);  // the noise shows
    EXPECT_GT(red, 0);
    EXPECT_LT(red, static_cast<int>(a->vertices.size()));
}

TEST(PrimitivesTest, TubeFollowsPathAndReusesMesh) {
    Mesh m;
    std::vector<Vec3> path = {{0, 0, 0}, {0, -1, 0}, {1, -2, 0}, {2, -2, 0}};
    Primitives::Tube(path, 0.1f, 6, Color(1), m);
    // A ring has 7 vertices for 6 sides, one more than the corners need. Four points give 28
    // vertices, and three segments of 6 sides with 2 triangles each give 36, with no end caps.
    EXPECT_EQ(m.vertices.size(), path.size() * 7);
    EXPECT_EQ(m.triangleCount(), (path.size() - 1) * 6 * 2);
    for (size_t i = 0; i < path.size(); ++i)
        for (int s = 0; s < 7; ++s)
            EXPECT_NEAR(glm::length(m.vertices[i * 7 + s].position - path[i]), 0.1f, 1e-4f);
    auto v0 = m.version();
    // A single point has no segment to draw: the old tube must be cleared rather than kept, and
    // the version must still rise for the change.
    Primitives::Tube({{0, 0, 0}}, 0.1f, 6, Color(1), m);
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_GT(m.version(), v0);
}

TEST(PrimitivesTest, AppendMirroredKeepsOutwardWinding) {
    Mesh m;
    auto box = Primitives::Box(Vec3(1));
    // A scale of -1 on one axis turns triangles inside out, so Append has to reverse their order
    // to keep them facing outwards.
    m.Append(*box, glm::scale(Mat4(1.f), Vec3(-1, 1, 1)));
    ExpectOutwardWinding(m, "mirrored box");
}

}  // namespace
}  // namespace engine
