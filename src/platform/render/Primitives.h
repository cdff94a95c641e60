#pragma once
// Procedural meshes for the low-poly look. Every shape is centred on the
// origin, Y is its long axis, triangles wind outwards (see Mesh.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

struct IcosphereSettings {
    int subdivisions = 2;  // 0 = the 20-face icosahedron; clamped to 0..6
    float radius = 1.f;
    // Radial displacement as a fraction of the radius (0 = a perfect sphere).
    float noise = 0.f;
    float noiseFrequency = 1.5f;  // features per radius
    int noiseOctaves = 3;
    // Elevations below this are raised to it: flat seas between the hills (-1 = off).
    float floor = -1.f;
    std::uint32_t seed = 0;
    // Faceted (one normal per triangle) or smooth.
    bool flat = true;
    // Colour of a vertex from its unit direction and its displacement in -1..1
    // (negative below the mean surface). Empty paints every vertex `color`.
    std::function<Color(const Vec3& direction, float elevation)> colorAt;
    Color color{1.f};
};

class Primitives {
public:
    static std::shared_ptr<Mesh> Icosphere(const IcosphereSettings& s = {});
    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.f), const Color& color = Color(1.f));
    // A box whose edges and corners are rounded with `radius` in `segments` steps.
    static std::shared_ptr<Mesh> RoundedBox(const Vec3& size, float radius, int segments = 3,
                                            const Color& color = Color(1.f));
    // Total height including the two caps (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 12,
                                         int rings = 4, const Color& color = Color(1.f));
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 12,
                                          const Color& color = Color(1.f));
    // Base at -height/2, apex at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.f, int segments = 12,
                                      const Color& color = Color(1.f));
    // Ring around the Y axis.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 1.f, float minorRadius = 0.25f,
                                       int majorSegments = 24, int minorSegments = 10,
                                       const Color& color = Color(1.f));
    // In the XY plane, facing -Z (towards a camera that looks along +Z).
    static std::shared_ptr<Mesh> Quad(const Vec2& size = Vec2(1.f), const Color& color = Color(1.f));

    // A round tube along a path (ropes, cables), written into `out` so a mesh
    // rebuilt every frame keeps its storage. Fewer than two points clear it.
    static void Tube(const std::vector<Vec3>& path, float radius, int sides, const Color& color, Mesh& out);

    // Flips any triangle whose winding disagrees with its vertex normals.
    static void FixWinding(Mesh& mesh);
};

}  // namespace engine
