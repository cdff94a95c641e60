#pragma once
// Writes UI geometry into a UiDrawList: vertices given in an element's local
// space go through its canvas matrix (and, for screen lists, into window
// pixels with the origin at the top-left). Consecutive triangles that share a
// texture and a clip rectangle share one draw command.
#include <cstdint>

#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class UiDrawBuilder {
public:
    // screenHeight > 0 makes a screen list (flip to top-left origin); 0 makes a world list.
    void Begin(UiDrawList& list, float screenHeight);
    void End() { list_ = nullptr; }

    void SetTransform(const UiAffine& m) { m_ = m; }
    // Canvas-space clip rectangle (screen lists only).
    void SetClip(bool on, Vec2 min = Vec2(0.f), Vec2 max = Vec2(0.f));
    // Raster pixels per canvas unit of the element being built (text picks its glyph size from it).
    float pixelScale() const { return pixelScale_; }
    void SetPixelScale(float s) { pixelScale_ = s; }

    // Starts triangles with this texture (null draws untextured).
    void UseTexture(const TextureData* texture);
    std::uint32_t AddVertex(Vec2 local, Vec2 uv, std::uint32_t color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Axis-aligned quad in local space; uv0 at min, uv1 at max (uv y may run either way).
    void AddQuad(Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, std::uint32_t color, const TextureData* texture);

private:
    void Command();

    UiDrawList* list_ = nullptr;
    float screenHeight_ = 0.f;
    UiAffine m_;
    bool clipOn_ = false;
    Vec4 clip_{0.f};
    float pixelScale_ = 1.f;
    const TextureData* texture_ = nullptr;
    bool open_ = false;  // the last command matches texture_ and clip_
};

}  // namespace engine
