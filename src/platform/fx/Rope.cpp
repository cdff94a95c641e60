/*
 * Simulate banks frame time in carry_ and spends it in fixed calls to Step, which moves the points
 * by inertia and gravity, then pulls stretched segments back towards their share of restLength_.
 * ResetPoints sets that length and both point arrays, so it has to run before Step; Start and
 * Simulate see to that. Collect builds a smoothed tube into tube_ and gives the frame a pointer to
 * it, so the rope must outlive the use of those draws.
 */
#include "platform/fx/Rope.h"

#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/fx/FxSystem.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Runtime.h"

namespace engine {
namespace {
constexpr float kStep = 1.f / 60.f;
}

void Rope::OnEnable() {
    tube_.dynamic = true;
    Runtime::Current()->GetOrAddSystem<FxSystem>().Add(*this);
}

void Rope::OnDisable() {
    if (auto* fx = Runtime::Current()->GetSystem<FxSystem>()) fx->Remove(*this);
}

void Rope::Start() {
    if (points_.empty()) ResetPoints();
}

Vec3 Rope::AnchorPosition() const {
    const Transform* a = anchor.Get();
    return a ? a->position() : transform()->position();
}

void Rope::ResetPoints() {
    const int n = std::clamp(segments, 1, 256);
    Vec3 a = AnchorPosition();
    const Transform* e = end.Get();
    float len = length;
    Vec3 b = e ? e->position() : a + math::Down * (len > 0.f ? len : 1.f);
    // Slack below 1 counts as 1. Ends 2 apart with slack 1.05 give 2.1; the 0.01 floor keeps the
    // length above zero when both ends coincide.
    if (len <= 0.f) len = std::max(glm::length(b - a) * std::max(slack, 1.f), 0.01f);
    restLength_ = len;
    points_.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        points_[static_cast<size_t>(i)] = math::Lerp(a, b, static_cast<float>(i) / n);
    // Equal current and previous points mean zero velocity, so the rope starts at rest.
    previous_ = points_;
    carry_ = 0.f;
}

void Rope::Simulate(float dt) {
    if (points_.empty() || static_cast<int>(points_.size()) != std::clamp(segments, 1, 256) + 1)
        ResetPoints();
    carry_ += std::max(dt, 0.f);
    // Fixed sub-steps keep the rope equally stiff at any frame rate; a long
    // hitch is not replayed in full.
    int steps = 0;
    while (carry_ >= kStep && steps < 8) {
        Step(kStep);
        carry_ -= kStep;
        ++steps;
    }
    // Eight steps cover about 0.133 s, so a 0.5 s hitch advances that far and the rest is dropped
    // rather than carried into later frames.
    if (steps == 8) carry_ = 0.f;
    // The ends always sit on their transforms, even between sub-steps.
    points_.front() = AnchorPosition();
    if (const Transform* e = end.Get()) points_.back() = e->position();
}

void Rope::Step(float h) {
    const size_t n = points_.size();
    const Transform* e = end.Get();
    const Vec3 a = AnchorPosition();
    // Velocity here is a position difference per step, so gravity is one too: 9.81 / 3600, about
    // 0.0027, at the defaults.
    const Vec3 g(0.f, -gravity * h * h, 0.f);
    const float keep = 1.f - std::clamp(damping, 0.f, 1.f);
    for (size_t i = 1; i < n; ++i) {
        if (i == n - 1 && e) continue;
        Vec3 p = points_[i];
        points_[i] += (p - previous_[i]) * keep + g;
        previous_[i] = p;
    }
    points_[0] = previous_[0] = a;
    if (e) points_[n - 1] = previous_[n - 1] = e->position();
    const float seg = restLength_ / static_cast<float>(n - 1);
    for (int it = 0; it < std::max(iterations, 1); ++it) {
        for (size_t i = 0; i + 1 < n; ++i) {
            Vec3 d = points_[i + 1] - points_[i];
            float len = glm::length(d);
            if (len <= seg || len < 1e-6f) continue;  // a rope pulls, it does not push
            // The excess over the rest length: with seg 1 and len 1.5, corr is 0.5 long. Two free
            // points take half each; beside a pinned end the free one takes it all. Each
            // correction disturbs the neighbours, hence the repeated passes.
            Vec3 corr = d * ((len - seg) / len);
            bool fixedA = i == 0, fixedB = i + 1 == n - 1 && e;
            if (fixedA && fixedB) continue;
            if (fixedA)
                points_[i + 1] -= corr;
            else if (fixedB)
                points_[i] += corr;
            else {
                points_[i] += corr * 0.5f;
                points_[i + 1] -= corr * 0.5f;
            }
        }
    }
}

void Rope::Collect(RenderFrame& f) {
    if (points_.size() < 2 || !f.hasCamera) return;
    // Catmull-Rom midpoints smooth the polyline without more simulated points.
    smooth_.clear();
    const size_t n = points_.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3& p0 = points_[i > 0 ? i - 1 : 0];
        const Vec3& p1 = points_[i];
        const Vec3& p2 = points_[i + 1];
        const Vec3& p3 = points_[std::min(i + 2, n - 1)];
        smooth_.push_back(p1);
        // The weights are 9/16 and -1/16, the curve's value halfway between p1 and p2. At the ends
        // the missing neighbour is replaced by the end point itself. 17 points become 33.
        smooth_.push_back(0.5625f * (p1 + p2) - 0.0625f * (p0 + p3));
    }
    smooth_.push_back(points_.back());
    Primitives::Tube(smooth_, radius, sides, Color(1.f), tube_);
    Bounds b = tube_.bounds();
    if (!material) {
        if (!ownMaterial_) ownMaterial_ = Material::Create();
        ownMaterial_->color = color;
        ownMaterial_->smoothness = 0.3f;
    }
    MeshDraw d;
    d.mesh = &tube_;
    d.material = material ? material.get() : ownMaterial_.get();
    d.glow = d.material->glow;
    d.glowColor = d.material->glowColor;
    d.depth = glm::dot(b.center - f.camera.position, f.camera.forward());
    // Queued before the frustum test, because a rope out of view can still cast a shadow into it.
    if (castShadows && f.sun.shadowMode > 0) f.shadowCasters.push_back(d);
    if (!f.camera.frustum.Intersects(b)) return;
    f.opaque.push_back(d);
}

void Rope::OnRecycled(GameObject& root) {
    RenewWithin(anchor, root);
    RenewWithin(end, root);
}

}  // namespace engine
