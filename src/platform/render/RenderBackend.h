#pragma once
// What draws a gathered frame. NullBackend (headless) draws nothing; the GL
// backend draws into the current GL context.
#include <cstdint>
#include <vector>

namespace engine {

struct RenderFrame;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void Render(RenderFrame& frame) = 0;
    // The last rendered image as RGBA8, rows top to bottom. False when there is none.
    virtual bool ReadPixels(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) {
        return false;
    }
};

class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void Render(RenderFrame&) override {}
};

}  // namespace engine
