#include "platform/ui/UiDrawBuilder.h"

namespace engine {

void UiDrawBuilder::Begin(UiDrawList& list, float screenHeight) {
    list_ = &list;
    list.Clear();
    screenHeight_ = screenHeight;
    m_ = UiAffine{};
    clipOn_ = false;
    clip_ = Vec4(0.f);
    texture_ = nullptr;
    open_ = false;
}

void UiDrawBuilder::SetClip(bool on, Vec2 min, Vec2 max) {
    Vec4 c(0.f);
    if (on && screenHeight_ > 0.f) c = Vec4(min.x, screenHeight_ - max.y, max.x, screenHeight_ - min.y);
    if (c != clip_) open_ = false;
    clipOn_ = on;
    clip_ = c;
}

void UiDrawBuilder::UseTexture(const TextureData* texture) {
    if (texture != texture_) open_ = false;
    texture_ = texture;
}

void UiDrawBuilder::Command() {
    UiDrawCmd cmd;
    cmd.texture = texture_;
    cmd.indexOffset = static_cast<std::uint32_t>(list_->indices.size());
    cmd.indexCount = 0;
    cmd.clip = clip_;
    list_->commands.push_back(cmd);
    open_ = true;
}

std::uint32_t UiDrawBuilder::AddVertex(Vec2 local, Vec2 uv, std::uint32_t color) {
    Vec2 p = m_.Apply(local);
    if (screenHeight_ > 0.f) p.y = screenHeight_ - p.y;
    list_->vertices.push_back(UiVertex{p, uv, color});
    return static_cast<std::uint32_t>(list_->vertices.size() - 1);
}

void UiDrawBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (!open_) Command();
    list_->indices.push_back(a);
    list_->indices.push_back(b);
    list_->indices.push_back(c);
    list_->commands.back().indexCount += 3;
}

void UiDrawBuilder::AddQuad(Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, std::uint32_t color,
                            const TextureData* texture) {
    UseTexture(texture);
    const std::uint32_t a = AddVertex(min, uv0, color);
    const std::uint32_t b = AddVertex({max.x, min.y}, {uv1.x, uv0.y}, color);
    const std::uint32_t c = AddVertex(max, uv1, color);
    const std::uint32_t d = AddVertex({min.x, max.y}, {uv0.x, uv1.y}, color);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace engine
