#include "platform/fx/TrailRenderer.h"

#include <algorithm>

#include "platform/fx/FxSystem.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {

TrailRenderer::TrailRenderer() {
    // Pooled trails (a shot's) live many short lives, the first of them in play:
    // room for a long one from creation.
    points_.reserve(64);
    batch_.vertices.reserve(points_.capacity() * 2);
    batch_.indices.reserve(points_.capacity() * 6);
}

void TrailRenderer::OnEnable() {
    points_.clear();
    Runtime::Current()->GetOrAddSystem<FxSystem>().Add(*this);
}

void TrailRenderer::OnDisable() {
    points_.clear();
    if (auto* fx = Runtime::Current()->GetSystem<FxSystem>()) fx->Remove(*this);
}

void TrailRenderer::Simulate(float dt) {
    clock_ += std::max(dt, 0.f);
    if (time <= 0.f) {
        points_.clear();
        return;
    }
    size_t dead = 0;
    while (dead < points_.size() && clock_ - points_[dead].born > time) ++dead;
    if (dead) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(dead));
    if (!emitting) return;
    Vec3 p = transform()->position();
    // The head follows the object; a new point is kept once it has moved far enough.
    if (points_.size() >= 2) {
        Vec3 d = points_[points_.size() - 2].position - p;
        if (glm::dot(d, d) < minVertexDistance * minVertexDistance) {
            points_.back() = {p, clock_};
            return;
        }
    }
    points_.push_back({p, clock_});
}

void TrailRenderer::Collect(RenderFrame& f) {
    if (points_.size() < 2 || !f.hasCamera || time <= 0.f) return;
    batch_.Clear();
    // Only a trail longer than any before grows its mesh.
    batch_.vertices.reserve(points_.capacity() * 2);
    batch_.indices.reserve(points_.capacity() * 6);
    batch_.blend = blend;
    batch_.shape = EffectShape::Solid;
    Bounds b(points_.back().position, Vec3(0.f));
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = points_[i].position;
        b.Encapsulate(p);
        Vec3 tangent = points_[std::min(i + 1, n - 1)].position - points_[i > 0 ? i - 1 : 0].position;
        Vec3 side = math::SafeNormalize(glm::cross(tangent, f.camera.position - p));
        // Age 0 at the head (newest), 1 at the tail.
        float age = std::clamp((clock_ - points_[i].born) / time, 0.f, 1.f);
        float w = math::Lerp(startWidth, endWidth, age) * 0.5f;
        Color c = glm::mix(startColor, endColor, age);
        batch_.vertices.push_back({p - side * w, {0.f, age}, c});
        batch_.vertices.push_back({p + side * w, {1.f, age}, c});
        if (i > 0) {
            auto a = static_cast<std::uint32_t>((i - 1) * 2);
            batch_.indices.insert(batch_.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    if (!f.camera.frustum.Intersects(Bounds(b.center, b.size() + Vec3(startWidth)))) return;
    batch_.depth = glm::dot(b.center - f.camera.position, f.camera.forward());
    f.effects.push_back(&batch_);
}

}  // namespace engine
