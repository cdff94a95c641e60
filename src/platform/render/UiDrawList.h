#pragma once
// The hand-off between the UI and the renderer: the UI fills draw lists each
// frame (after layout), the renderer draws them. The UI never touches GL; the
// renderer uploads a TextureData when it first sees its id or a new version.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Texture.h"
#include "platform/math/Math.h"
#include "platform/scene/System.h"

namespace engine {

struct UiVertex {
    Vec2 position;  // screen lists: window pixels, origin top-left, +y down; world lists: canvas units
    Vec2 uv;
    std::uint32_t color;  // RGBA8, r in the lowest byte
};

struct UiDrawCmd {
    const TextureData* texture = nullptr;  // null draws untextured (white)
    std::uint32_t indexOffset = 0;
    std::uint32_t indexCount = 0;
    // Scissor in window pixels (x0, y0, x1, y1); x1 <= x0 means none.
    Vec4 clip{0.f, 0.f, 0.f, 0.f};
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCmd> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

inline std::uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(glm::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// What the renderer draws of the UI this frame. Filled in OnLateUpdate or
// earlier in OnRender (UI order 300 < renderer 1000), cleared at end of frame.
class UiFrame final : public System {
public:
    int Order() const override { return 300; }
    struct World {
        Mat4 model{1.f};  // canvas units to world
        const UiDrawList* list = nullptr;
    };
    // Back to front.
    std::vector<const UiDrawList*> screen;
    std::vector<World> world;
    void OnEndOfFrame() override {
        screen.clear();
        world.clear();
    }
};

}  // namespace engine
