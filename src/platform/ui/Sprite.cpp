/*
 * Wraps a whole texture in a sprite, giving it an id first if it has none; null yields null.
 */
#include "platform/ui/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<TextureData> texture, Vec4 border) {
    if (!texture) return nullptr;
    if (texture->id == 0) texture->id = TextureData::NextTextureId();
    auto s = std::make_shared<Sprite>(
        texture.get(), Vec2(0.f),
        Vec2(static_cast<float>(texture->width), static_cast<float>(texture->height)), border);
    // texture_ is a raw pointer; this shared ownership keeps it valid.
    s->owned_ = std::move(texture);
    return s;
}

}  // namespace engine
