/*
 * Builds a square white sprite for an icon on first request and hands out the cached one
 * afterwards. Get() has the icon font rasterise the glyph into that font's atlas, then copies its
 * alpha, centred, into the atlas the shape sprites use. If the font or glyph is missing, or that
 * atlas is full, a plain shape is cached in its place, so the icon is not tried again.
 */
#include "platform/ui/IconSprites.h"

#include <array>
#include <vector>

#include "platform/log/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/ShapeSprites.h"

namespace engine {

namespace {

// Indexed directly by Icon, so the order must match the enum. Too many entries fail to compile,
// but forgotten ones silently become 0.
constexpr std::array<std::uint32_t, static_cast<size_t>(Icon::Count)> kCodepoints = {
    0xf005,  // Star
    0xf0e7,  // Bolt
    0xf004,  // Heart
    0xf132,  // Shield
    0xf043,  // Fuel (drop)
    0xf0e4,  // Speed (gauge)
    0xf155,  // Money (dollar)
    0xf135,  // Rocket
    0xf023,  // Lock
    0xf09c,  // Unlock
    0xf00c,  // Check
    0xf00d,  // Close
    0xf013,  // Cog
    0xf062,  // ArrowUp
    0xf219,  // Diamond
    0xf05b,  // Crosshairs
    0xf04b,  // Play
    0xf04c,  // Pause
    0xf021,  // Refresh
    0xf091,  // Trophy
    0xf1e2,  // Bomb
    0xf06d,  // Fire
    0xf067,  // Plus
    0xf007,  // User
    0xf06b,  // Gift
    0xf015,  // Home
    0xf25a,  // HandPointer
};

Shape FallbackShape(Icon icon) {
    switch (icon) {
        case Icon::Check:
            return Shape::Check;
        case Icon::Close:
            return Shape::Cross;
        case Icon::ArrowUp:
            return Shape::Arrow;
        default:
            return Shape::Circle;
    }
}

}  // namespace

std::uint32_t IconSprites::Codepoint(Icon icon) {
    if (icon >= Icon::Count) return 0;
    return kCodepoints[static_cast<size_t>(icon)];
}

std::shared_ptr<const Sprite> IconSprites::Get(Icon icon) {
    static std::array<std::shared_ptr<const Sprite>, static_cast<size_t>(Icon::Count)> cache;
    static bool warned = false;
    // An out-of-range value becomes Star here, before it is used as an index; Codepoint() answers
    // 0 instead.
    if (icon >= Icon::Count) icon = Icon::Star;
    auto& slot = cache[static_cast<size_t>(icon)];
    if (slot) return slot;

    Font* font = Font::Icons();
    if (!font || !font->HasGlyph(Codepoint(icon))) {
        if (!warned) Log::Warn("ui: icon font not available; icons are drawn as plain shapes");
        warned = true;
        slot = ShapeSprites::Get(FallbackShape(icon));
        return slot;
    }
    // Centre the glyph in a square so every icon lays out the same way in its image.
    const GlyphInfo& g = font->Glyph(Codepoint(icon), kPixelSize);
    // Leaves at least 2 clear pixels on each side: a 50x41 glyph gets side 54 and lands at offset
    // 2, 6. The 1 keeps the square valid for a blank glyph.
    const int side = std::max({g.w, g.h, 1}) + 4;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(side * side) * 4, 0);
    // The colour is white even where alpha is 0, so tinting gives the pure tint and blended edges
    // pick up no black.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    const TextureData& src = font->texture();
    const int ox = (side - g.w) / 2, oy = (side - g.h) / 2;
    for (int row = 0; row < g.h; ++row)
        for (int col = 0; col < g.w; ++col) {
            // Byte offset of a pixel's alpha in RGBA data, the fourth of its 4 bytes. The target
            // index below works alike: row 6, column 2 at side 54 is (6 * 54 + 2) * 4 + 3 = 1307.
            const size_t s = (static_cast<size_t>(g.y + row) * static_cast<size_t>(src.width) +
                              static_cast<size_t>(g.x + col)) *
                                 4 +
                             3;
            rgba[(static_cast<size_t>(oy + row) * static_cast<size_t>(side) + static_cast<size_t>(ox + col)) *
                     4 +
                 3] = src.pixels[s];
        }
    SpriteAtlas& atlas = ShapeSprites::Atlas();
    ShapeSprites::Get(Shape::White);  // the shapes claim their atlas space first
    int x = 0, y = 0;
    if (!atlas.Allocate(side, side, x, y)) {
        slot = ShapeSprites::Get(FallbackShape(icon));
        return slot;
    }
    atlas.Write(x, y, side, side, rgba.data());
    // The sprite keeps the address of the atlas texture, so the atlas must outlive the sprites in
    // this cache.
    slot = std::make_shared<Sprite>(&atlas.texture(), Vec2(x, y), Vec2(side, side));
    return slot;
}

}  // namespace engine
