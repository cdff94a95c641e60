#include "platform/render/Mesh.h"

#include <atomic>

namespace engine {

Mesh::Mesh() {
    static std::atomic<std::uint32_t> next{1};
    id_ = next.fetch_add(1);
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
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
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        MeshVertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        Vec3 n = math::SafeNormalize(glm::cross(b.position - a.position, c.position - a.position));
        if (glm::dot(n, n) == 0.f) n = a.normal;
        a.normal = b.normal = c.normal = n;
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
    vertices = std::move(out);
    indices.resize(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
    MarkChanged();
}

void Mesh::SetColor(const Color& c) {
    for (auto& v : vertices) v.color = c;
    ++version_;
}

void Mesh::Append(const Mesh& other, const Mat4& m) {
    auto base = static_cast<std::uint32_t>(vertices.size());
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
    m->dynamic = dynamic;
    m->MarkChanged();
    return m;
}

}  // namespace engine
