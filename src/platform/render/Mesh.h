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
    // Rigid skinning: one entry per vertex, the bone (an index into the
    // drawing renderer's Skeleton) that carries it, the vertex's position and
    // normal given in that bone's space. Empty for a mesh drawn at its
    // renderer's transform. A whole model in one skinned mesh is one renderer
    // and one draw, where a mesh per bone costs each a record and a draw.
    std::vector<std::uint8_t> bones;
    // Streamed meshes (ropes, generated ribbons) are re-uploaded often.
    bool dynamic = false;

    std::uint32_t id() const { return id_; }
    std::uint32_t version() const { return version_; }
    const Bounds& bounds() const { return bounds_; }
    size_t triangleCount() const { return indices.size() / 3; }
    // Whether every vertex names its bone.
    bool skinned() const { return !bones.empty() && bones.size() == vertices.size(); }
    // Bones a skinned mesh needs (the highest index named, plus one); 0 for a rigid mesh.
    int boneCount() const { return static_cast<int>(boneBounds_.size()); }
    // Per bone, the box of its vertices in its own space; a bone no vertex
    // names has negative extents.
    const std::vector<Bounds>& boneBounds() const { return boneBounds_; }

    // Recomputes the bounds and bumps the version.
    void MarkChanged();
    void RecalculateBounds();
    // Smooth normals: area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    // Splits vertices so every triangle has its own face normal (the faceted low-poly look).
    void Flatten();
    void SetColor(const Color& c);
    // Appends another mesh transformed by m (normals by its rotation part).
    // With `bone` the new vertices follow that bone; without, they keep the
    // other mesh's bones (or bone 0 when this mesh is skinned and it is not).
    void Append(const Mesh& other, const Mat4& m = Mat4(1.f), int bone = -1);
    std::shared_ptr<Mesh> Clone() const;

private:
    std::uint32_t id_;
    std::uint32_t version_ = 1;
    Bounds bounds_;
    std::vector<Bounds> boneBounds_;
};

}  // namespace engine
