#pragma once
// Triangle mesh with per-vertex colour. Meshes are shared assets (held by
// shared_ptr); the GL backend uploads a mesh when it first sees its id or a
// new version, so call MarkChanged() after editing vertices or indices.
//
// Winding: triangles are clockwise seen from the outside (left-handed world),
// so cross(b - a, c - a) points outwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Color color{1.f};
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    // Streamed meshes (ropes, generated ribbons) are re-uploaded often.
    bool dynamic = false;

    std::uint32_t id() const { return id_; }
    std::uint32_t version() const { return version_; }
    const Bounds& bounds() const { return bounds_; }
    size_t triangleCount() const { return indices.size() / 3; }

    // Recomputes the bounds and bumps the version.
    void MarkChanged();
    void RecalculateBounds();
    // Smooth normals: area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    // Splits vertices so every triangle has its own face normal (the faceted low-poly look).
    void Flatten();
    void SetColor(const Color& c);
    // Appends another mesh transformed by m (normals by its rotation part).
    void Append(const Mesh& other, const Mat4& m = Mat4(1.f));
    std::shared_ptr<Mesh> Clone() const;

private:
    std::uint32_t id_;
    std::uint32_t version_ = 1;
    Bounds bounds_;
};

}  // namespace engine
