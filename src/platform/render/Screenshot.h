#pragma once
// PNG capture of the last rendered frame.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RenderBackend;

class Screenshot {
public:
    // RGBA8 rows top to bottom; alpha is written opaque. Creates missing folders.
    // Logs and returns false when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba);
    // Reads the backend's last frame (before the buffer swap) and writes it.
    static bool Capture(RenderBackend& backend, const std::string& path);
};

}  // namespace engine
