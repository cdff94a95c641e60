/*
 * Turns RGBA8 pixels into a PNG on disk. Capture reads them back from the backend and passes them
 * to WritePng, which checks the buffer against the size, makes an opaque copy and encodes that.
 */
#include "platform/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <filesystem>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"

namespace engine {

bool Screenshot::WritePng(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgba) {
    // Negative sizes count as 0 here, since the cast to size_t would otherwise wrap them to huge
    // values; a 4x2 image needs 32 bytes.
    const size_t need =
        static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 4;
    if (need == 0 || rgba.size() < need) {
        Log::Error("render: no image to write to {} ({}x{})", path, width, height);
        return false;
    }
    // With an error code create_directories reports failure without throwing; a folder that could
    // not be made then surfaces as the failed write below.
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::vector<std::uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(need));
    for (size_t i = 3; i < need; i += 4) opaque[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        Log::Error("render: cannot write screenshot {}", path);
        return false;
    }
    Log::Info("render: wrote screenshot {} ({}x{})", path, width, height);
    return true;
}

bool Screenshot::Capture(RenderBackend& backend, const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!backend.ReadPixels(rgba, w, h)) {
        Log::Error("render: the {} backend has no image for {}", backend.name(), path);
        return false;
    }
    return WritePng(path, w, h, rgba);
}

}  // namespace engine
