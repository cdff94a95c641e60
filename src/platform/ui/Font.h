#pragma once
// A TrueType font rasterised on demand into its own glyph atlas, at the pixel
// size the text is shown at (crisp at any canvas scale). Glyphs are cached by
// code point, pixel size and outline width in a flat open-addressing table
// sized up front, so a glyph first seen in play allocates nothing either (the
// table doubles, with one log line, only past thousands of glyphs).
//
// Fonts live for the whole process. A font file that is missing or unreadable
// logs one error and yields null; texts without a font draw nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/SpriteAtlas.h"

namespace engine {

struct GlyphInfo {
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels (top-left origin); w or h 0 for blank glyphs
    int left = 0, top = 0;           // bitmap offset from the pen: right, and up from the baseline
    float advance = 0.f;             // pixels
};

struct FontMetrics {
    float ascender = 0.f;   // pixels above the baseline
    float descender = 0.f;  // pixels below the baseline (positive)
    float lineHeight = 0.f;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans Bold: the game's face for everything the player reads.
    static Font* Default();
    static Font* Regular();
    // The icon font (Font Awesome from the Debian package), or null when it is not installed.
    static Font* Icons();
    // Cached by path; null (logged once per path) when the file cannot be used.
    static Font* Load(const std::string& path);

    const std::string& path() const { return path_; }
    bool HasGlyph(std::uint32_t codepoint) const;
    // Glyph at a pixel size; outlinePx > 0 gives the stroked outline of the glyph instead.
    const GlyphInfo& Glyph(std::uint32_t codepoint, int pixelSize, int outlinePx = 0);
    FontMetrics Metrics(int pixelSize);
    // Pair adjustment in pixels (0 where the font has no kerning table).
    float Kerning(std::uint32_t left, std::uint32_t right, int pixelSize);

    const TextureData& texture() const { return atlas_.texture(); }
    SpriteAtlas& atlas() { return atlas_; }

private:
    struct Impl;
    explicit Font(std::string path, std::unique_ptr<Impl> impl);
    void SetSize(int pixelSize);
    GlyphInfo Render(std::uint32_t codepoint, int pixelSize, int outlinePx);
    struct GlyphSlot {
        std::uint64_t key;
        GlyphInfo info;
    };
    GlyphSlot& FindSlot(std::uint64_t key);
    void GrowTable();

    std::string path_;
    std::unique_ptr<Impl> impl_;
    SpriteAtlas atlas_;
    std::vector<GlyphSlot> glyphs_;  // power-of-two size; kEmptyKey marks a free slot
    std::size_t glyphCount_ = 0;
    bool warnedGrow_ = false;
    std::vector<std::pair<int, FontMetrics>> metrics_;
    int currentSize_ = 0;
};

}  // namespace engine
