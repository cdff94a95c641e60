/*
 * Packs small images left to right on shelves of one texture, opening a new shelf when a row is
 * full and making the texture taller when the shelves run out. Callers reserve a place with
 * Allocate, then fill it with Write or WriteAlpha, which do no bounds checks of their own.
 */
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/log/Log.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name, int width, int height, int maxHeight)
    : name_(std::move(name)),
      texture_(std::make_unique<TextureData>()),
      maxHeight_(std::max(maxHeight, height)) {
    texture_->width = width;
    texture_->height = height;
    // Address space for the tallest the atlas may grow to (pages are touched only
    // as it grows), so growing in play does not allocate.
    texture_->pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(maxHeight_) * 4);
    texture_->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Transparent white, so linear filtering at shape edges never darkens a tint.
    for (size_t i = 0; i < texture_->pixels.size(); i += 4)
        texture_->pixels[i] = texture_->pixels[i + 1] = texture_->pixels[i + 2] = 255;
    texture_->id = TextureData::NextTextureId();
    texture_->version = 1;
}

bool SpriteAtlas::Allocate(int w, int h, int& x, int& y) {
    TextureData& t = *texture_;
    // The 2 counts the gap on both sides, since shelves start at x = 1; an image too wide even for
    // an empty shelf is refused before any state changes.
    if (w <= 0 || h <= 0 || w + 2 > t.width) return false;
    if (shelfX_ + w + 1 > t.width) {
        // The next shelf starts below the tallest image plus the gap: a shelf at y = 1 with height
        // 128 puts it at y = 130.
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > t.height) {
        const int grown = std::min(t.height * 2, maxHeight_);
        if (grown <= t.height) {
            if (!warnedFull_)
                Log::Error("ui: atlas \"{}\" is full ({}x{}); new images are dropped", name_, t.width,
                           t.height);
            warnedFull_ = true;
            return false;
        }
        const size_t old = t.pixels.size();
        // The width never changes, so new rows go on the end and earlier pixels keep their
        // offsets; the constructor's reserve covers every height up to maxHeight_.
        t.pixels.resize(static_cast<size_t>(t.width) * static_cast<size_t>(grown) * 4);
        for (size_t i = old; i < t.pixels.size(); i += 4) {
            t.pixels[i] = t.pixels[i + 1] = t.pixels[i + 2] = 255;
            t.pixels[i + 3] = 0;
        }
        t.height = grown;
        ++t.version;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void SpriteAtlas::Write(int x, int y, int w, int h, const std::uint8_t* rgba) {
    TextureData& t = *texture_;
    for (int row = 0; row < h; ++row)
        std::memcpy(
            &t.pixels[(static_cast<size_t>(y + row) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) *
                      4],
            rgba + static_cast<size_t>(row) * static_cast<size_t>(w) * 4, static_cast<size_t>(w) * 4);
    ++t.version;
}

void SpriteAtlas::WriteAlpha(int x, int y, int w, int h, const std::uint8_t* alpha, int pitch) {
    TextureData& t = *texture_;
    for (int row = 0; row < h; ++row) {
        std::uint8_t* dst =
            &t.pixels[(static_cast<size_t>(y + row) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) *
                      4];
        // pitch is the byte step between source rows, so padded bitmaps work, and the signed
        // product lets it be negative.
        const std::uint8_t* src = alpha + static_cast<ptrdiff_t>(row) * pitch;
        for (int col = 0; col < w; ++col) {
            dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = 255;
            dst[col * 4 + 3] = src[col];
        }
    }
    ++t.version;
}

}  // namespace engine
