/*
 * Strokes a closed outline as one band of triangles: every corner adds a vertex on either side of
 * the line, and the two triangles to the next corner share them, so n points cost 2n vertices and
 * 2n triangles.
 */
#include "ui/RangeRing.h"

#include "platform/ui/UiDrawBuilder.h"

void RangeRing::Populate(engine::UiDrawBuilder& b, const engine::UiRect&, const engine::Color& tinted) {
    const size_t n = points.size();
    // With two points, previous and next would be the same corner and give no direction.
    if (n < 3 || tinted.a <= 0.f) return;
    b.UseTexture(nullptr);
    const std::uint32_t c = engine::PackColor(tinted);
    const float h = thickness * 0.5f;
    // Each corner is pushed out and in along its bisector, so segments join without gaps.
    std::uint32_t firstOut = 0, firstIn = 0, lastOut = 0, lastIn = 0;
    for (size_t i = 0; i < n; ++i) {
        const engine::Vec2 prev = points[(i + n - 1) % n], at = points[i], next = points[(i + 1) % n];
        engine::Vec2 t = next - prev;
        const float len = glm::length(t);
        t = len > 1e-4f ? t / len : engine::Vec2(1.f, 0.f);
        // For neighbours (0,0) and (10,10) t is (0.71, 0.71), so the corner moves along (0.71,
        // -0.71).
        const engine::Vec2 normal(t.y, -t.x);
        const std::uint32_t out = b.AddVertex(at + normal * h, engine::Vec2(0.f), c);
        const std::uint32_t in = b.AddVertex(at - normal * h, engine::Vec2(0.f), c);
        if (i == 0) {
            firstOut = out;
            firstIn = in;
        } else {
            b.AddTriangle(lastOut, out, in);
            b.AddTriangle(lastOut, in, lastIn);
        }
        lastOut = out;
        lastIn = in;
    }
    b.AddTriangle(lastOut, firstOut, firstIn);
    b.AddTriangle(lastOut, firstIn, lastIn);
}
