/*
 * Keeps the derived data of a triangle mesh, its bounds, bone bounds and version, in step with the
 * public vertex, index and bone arrays. Flatten, Append and Clone end in MarkChanged, which
 * recomputes the bounds and raises the version; SetColor raises only the version.
 * RecalculateNormals does neither, so its caller must call MarkChanged for the new normals to be
 * uploaded.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

Mesh::Mesh() {
    // Ids start at 1 and the atomic counter keeps them distinct even when meshes are created on
    // several threads.
    static std::atomic<std::uint32_t> next{1};
    id_ = next.fetch_add(1);
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    // Cleared first, so a mesh that is no longer skinned reports a bone count of 0.
    boneBounds_.clear();
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    if (skinned()) {
        const int count = *std::max_element(bones.begin(), bones.end()) + 1;
        std::vector<Vec3> mn(static_cast<size_t>(count), Vec3(1e30f)), mx(static_cast<size_t>(count), Vec3(-1e30f));
        for (size_t i = 0; i < vertices.size(); ++i) {
            mn[bones[i]] = glm::min(mn[bones[i]], vertices[i].position);
            mx[bones[i]] = glm::max(mx[bones[i]], vertices[i].position);
        }
        boneBounds_.resize(static_cast<size_t>(count));
        // Bones that no vertex names still hold the inverted start values. With bones 0 and 2 in
        // use the count is 3, and bone 1 gets extents of -1.
        for (size_t b = 0; b < boneBounds_.size(); ++b)
            if (mn[b].x <= mx[b].x)
                boneBounds_[b].SetMinMax(mn[b], mx[b]);
            else
                boneBounds_[b].extents = Vec3(-1.f);
    }
    Vec3 mn = vertices[0].position, mx = mn;
    for (const auto& v : vertices) {
        mn = glm::min(mn, v.position);
        mx = glm::max(mx, v.position);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    for (auto& v : vertices) v.normal = Vec3(0.f);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        MeshVertex& a = vertices[indices[i]];
        MeshVertex& b = vertices[indices[i + 1]];
        MeshVertex& c = vertices[indices[i + 2]];
        // Left unnormalized on purpose: its length is twice the triangle's area, which gives
        // larger faces more weight in the sum.
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : vertices) {
        Vec3 n = math::SafeNormalize(v.normal);
        v.normal = glm::dot(n, n) > 0.f ? n : math::Up;
    }
}

void Mesh::Flatten() {
    std::vector<MeshVertex> out;
    out.reserve(indices.size());
    std::vector<std::uint8_t> outBones;
    const bool skin = skinned();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (skin)
            for (size_t k = 0; k < 3; ++k) outBones.push_back(bones[indices[i + k]]);
        MeshVertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        Vec3 n = math::SafeNormalize(glm::cross(b.position - a.position, c.position - a.position));
        // A triangle without area has no face normal, so it keeps its first corner's.
        if (glm::dot(n, n) == 0.f) n = a.normal;
        a.normal = b.normal = c.normal = n;
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
    vertices = std::move(out);
    bones = std::move(outBones);
    indices.resize(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
    MarkChanged();
}

void Mesh::SetColor(const Color& c) {
    for (auto& v : vertices) v.color = c;
    // Colours do not affect the bounds, so only the version changes.
    ++version_;
}

void Mesh::Append(const Mesh& other, const Mat4& m, int bone) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    if (bone >= 0 || other.skinned() || skinned()) {
        // Must run before vertices are added: it gives this mesh's existing vertices bone 0 if
        // they had none, keeping one entry per vertex.
        bones.resize(vertices.size(), 0);
        if (bone >= 0)
            bones.resize(vertices.size() + other.vertices.size(), static_cast<std::uint8_t>(std::min(bone, 255)));
        else if (other.skinned())
            bones.insert(bones.end(), other.bones.begin(), other.bones.end());
        else
            bones.resize(vertices.size() + other.vertices.size(), 0);
    }
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale.
    Mat3 nm = glm::transpose(glm::inverse(Mat3(m)));
    for (MeshVertex v : other.vertices) {
        v.position = Vec3(m * Vec4(v.position, 1.f));
        v.normal = math::SafeNormalize(nm * v.normal);
        vertices.push_back(v);
    }
    // A mirroring transform turns the winding inside out; swap two corners back.
    bool mirrored = glm::determinant(Mat3(m)) < 0.f;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->vertices = vertices;
    m->indices = indices;
    m->bones = bones;
    m->dynamic = dynamic;
    // The bounds were not copied, so they are rebuilt here; the clone has its own id.
    m->MarkChanged();
    return m;
}

}  // namespace engine
