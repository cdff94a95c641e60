#pragma once
// One RGBA texture that many small images share (generated shapes, icons,
// glyphs), so a panel draws in few commands. Rows are packed on shelves; when
// the texture is full it grows downwards (existing pixel positions stay put).
#include <memory>
#include <string>
#include <vector>

#include "platform/render/UiDrawList.h"

namespace engine {

class SpriteAtlas {
public:
    SpriteAtlas(std::string name, int width, int height, int maxHeight = 4096);

    // Reserves w x h pixels (with a one-pixel gap around). False when it cannot fit.
    bool Allocate(int w, int h, int& x, int& y);
    // Copies an RGBA block to (x, y) and marks the texture changed.
    void Write(int x, int y, int w, int h, const std::uint8_t* rgba);
    // Alpha-only block written as white with that coverage.
    void WriteAlpha(int x, int y, int w, int h, const std::uint8_t* alpha, int pitch);

    const TextureData& texture() const { return *texture_; }
    TextureData& texture() { return *texture_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::unique_ptr<TextureData> texture_;
    int maxHeight_;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfHeight_ = 0;
    bool warnedFull_ = false;
};

}  // namespace engine
