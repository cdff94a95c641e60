/*
 * Hands out texture ids and sets up render targets of at least 1 x 1 pixels.
 */
#include "platform/display/Texture.h"

#include <algorithm>

#include <atomic>

namespace engine {

std::uint32_t TextureData::NextTextureId() {
    // Counting starts at 1, which keeps the default id 0 apart; the atomic allows calls from
    // several threads.
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1);
}

std::shared_ptr<TextureData> TextureData::CreateRenderTarget(int width, int height) {
    auto t = std::make_shared<TextureData>();
    t->width = std::max(width, 1);
    t->height = std::max(height, 1);
    t->renderTarget = true;
    t->id = NextTextureId();
    return t;
}

}  // namespace engine
