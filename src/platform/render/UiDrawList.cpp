/*
 * Hands out texture ids from one shared atomic counter, starting at 1.
 */
#include "platform/render/UiDrawList.h"

#include <atomic>

namespace engine {

std::uint32_t TextureData::NextTextureId() {
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1);
}

}  // namespace engine
