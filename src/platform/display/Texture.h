#pragma once
// A CPU-side image the renderer uploads when it first sees its id or a new
// version. Lives below the camera and the renderer, which both hold them.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// CPU-side RGBA8 image (glyph atlases, generated sprites). Rows top to bottom.
struct TextureData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
    std::uint32_t id = 0;              // unique per texture, from NextTextureId()
    std::uint32_t version = 0;         // bump after changing pixels
    bool linearFilter = true;
    // Drawn into by a camera (Camera::targetTexture) on the GPU; pixels stay empty.
    bool renderTarget = false;
    static std::uint32_t NextTextureId();
    // A texture a camera renders into, width x height pixels.
    static std::shared_ptr<TextureData> CreateRenderTarget(int width, int height);
};

}  // namespace engine
