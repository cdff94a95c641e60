/*
 * Turns quads and triangles in local space into the vertices, indices and commands of one
 * UiDrawList. Begin takes the list and clears it, then transform, clip and texture are set and
 * geometry is added, and End lets go of the list. A change of texture or clip only closes the open
 * command; the next triangle or quad starts a new one, so state that is set but not used leaves no
 * empty command.
 */
#include "platform/ui/UiDrawBuilder.h"

namespace engine {

// The pixel scale is not reset here, so it carries over from one list to the next until
// SetPixelScale is called. The list is borrowed and must live until End.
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
    // Flipping y swaps the edges: with a height of 1080, y from 100 to 300 becomes 780 to 980,
    // which keeps the smaller value first.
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

// The hot path of every frame: plain float arithmetic, no vector temporaries.
std::uint32_t UiDrawBuilder::AddVertex(Vec2 local, Vec2 uv, std::uint32_t color) {
    float x = m_.ax.x * local.x + m_.ay.x * local.y + m_.t.x;
    float y = m_.ax.y * local.x + m_.ay.y * local.y + m_.t.y;
    if (screenHeight_ > 0.f) y = screenHeight_ - y;
    auto& v = list_->vertices;
    v.push_back(UiVertex{Vec2(x, y), uv, color});
    // The index counts from the start of the list, not of the command, as AddTriangle expects.
    return static_cast<std::uint32_t>(v.size() - 1);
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
    if (!open_) Command();
    auto& verts = list_->vertices;
    const size_t base = verts.size();
    verts.resize(base + 4);
    // Taken after the resize, which may move the storage.
    UiVertex* v = &verts[base];
    const float flip = screenHeight_ > 0.f ? -1.f : 1.f;
    const float off = screenHeight_ > 0.f ? screenHeight_ : 0.f;
    auto put = [&](UiVertex& out, float lx, float ly, float u, float w) {
        out.position.x = m_.ax.x * lx + m_.ay.x * ly + m_.t.x;
        out.position.y = off + flip * (m_.ax.y * lx + m_.ay.y * ly + m_.t.y);
        out.uv.x = u;
        out.uv.y = w;
        out.color = color;
    };
    put(v[0], min.x, min.y, uv0.x, uv0.y);
    put(v[1], max.x, min.y, uv1.x, uv0.y);
    put(v[2], max.x, max.y, uv1.x, uv1.y);
    put(v[3], min.x, max.y, uv0.x, uv1.y);
    auto& idx = list_->indices;
    const size_t i0 = idx.size();
    idx.resize(i0 + 6);
    const auto a = static_cast<std::uint32_t>(base);
    std::uint32_t* ip = &idx[i0];
    ip[0] = a;
    ip[1] = a + 1;
    ip[2] = a + 2;
    ip[3] = a;
    ip[4] = a + 2;
    ip[5] = a + 3;
    list_->commands.back().indexCount += 6;
}

}  // namespace engine
