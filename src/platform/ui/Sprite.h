#pragma once
// A rectangle of a texture drawn by images. Pixel coordinates count from the
// texture's top-left; uv() maps a point of the sprite (0..1, +y up) to texture
// coordinates at draw time, so sprites stay valid when their atlas grows.
#include <memory>

#include "platform/math/Math.h"
#include "platform/render/UiDrawList.h"

namespace engine {

class Sprite {
public:
    Sprite() = default;
    Sprite(const TextureData* texture, Vec2 pixelMin, Vec2 pixelSize, Vec4 border = Vec4(0.f))
        : texture_(texture), pixelMin_(pixelMin), pixelSize_(pixelSize), border_(border) {}
    // A sprite covering a whole texture it owns (images made at run time).
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<TextureData> texture, Vec4 border = Vec4(0.f));

    const TextureData* texture() const { return texture_; }
    Vec2 pixelSize() const { return pixelSize_; }
    // Nine-slice border in pixels: left, bottom, right, top.
    const Vec4& border() const { return border_; }
    // Canvas units per sprite pixel at a pixelsPerUnitMultiplier of 1.
    float pixelsPerUnit = 1.f;

    Vec2 uv(Vec2 n) const {
        if (!texture_ || texture_->width <= 0 || texture_->height <= 0) return n;
        return {(pixelMin_.x + n.x * pixelSize_.x) / static_cast<float>(texture_->width),
                (pixelMin_.y + (1.f - n.y) * pixelSize_.y) / static_cast<float>(texture_->height)};
    }

private:
    const TextureData* texture_ = nullptr;
    std::shared_ptr<TextureData> owned_;
    Vec2 pixelMin_{0.f};
    Vec2 pixelSize_{0.f};
    Vec4 border_{0.f};
};

}  // namespace engine
