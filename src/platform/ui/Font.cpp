/*
 * Rasterises glyphs with FreeType and remembers where they sit in the font's atlas. Glyph() packs
 * code point, size and outline into a key and looks it up in the hash table; on a miss Render()
 * draws the bitmap, copies it into the atlas and the result fills the slot. Metrics, kerning and
 * rendering share one FreeType face whose pixel size is state, so each goes through SetSize()
 * first. Nothing here locks, so calls on one font must not overlap.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/Assets.h"

namespace engine {

namespace {

// Started once, on first use, and never shut down, so it outlives the faces made from it. A failed
// start is remembered as null.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("ui: FreeType failed to initialise; texts will not draw");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kIconFontDir = "/usr/share/fonts/truetype/font-awesome/";

// The fonts shipped with the game (installed beside its assets) first, then the system's.
std::string FontPath(const char* systemDir, const char* file) {
    // With an error code passed in, a missing or unreadable path counts as "not a file" instead of
    // throwing.
    std::error_code ec;
    const std::filesystem::path shipped = Assets::Dir().parent_path() / "fonts" / file;
    if (std::filesystem::is_regular_file(shipped, ec)) return shipped.string();
    return std::string(systemDir) + file;
}

// The code point takes bits 0 to 20, which is enough for Unicode, the size the next 16 and the
// outline the 8 after that. 'A' (65) at size 32 without outline gives 32 * 2^21 + 65 = 67108929.
// The top bits stay zero, so no key equals kEmptyKey.
std::uint64_t Key(std::uint32_t cp, int size, int outline) {
    return static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(size & 0xffff) << 21) |
           (static_cast<std::uint64_t>(outline & 0xff) << 37);
}

constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};  // Key() never makes it
// Room for every glyph the game's texts use at every size they are shown at, with slack.
constexpr std::size_t kInitialGlyphSlots = 4096;

// FindSlot() uses only the low bits, while size and outline sit higher up. The multiply carries
// upward only, so the shift after it brings the mixed bits back down.
std::size_t HashKey(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return static_cast<std::size_t>(k);
}

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    // The null checks let Load() drop an Impl whose face did not open.
    ~Impl() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
    }
};

Font::Font(std::string path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)), atlas_("glyphs " + path_, 1024, 512) {
    glyphs_.assign(kInitialGlyphSlots, GlyphSlot{kEmptyKey, {}});
    metrics_.reserve(128);  // every snapped text size, with room to spare
}

// Defined here because deleting impl_ needs the complete Impl type.
Font::~Font() = default;

Font* Font::Load(const std::string& path) {
    static std::map<std::string, std::unique_ptr<Font>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<Font> font;
    if (FT_Library lib = Library()) {
        auto impl = std::make_unique<Impl>();
        if (FT_New_Face(lib, path.c_str(), 0, &impl->face) != 0) {
            Log::Error("ui: cannot load font \"{}\"; texts using it will not draw", path);
        } else {
            FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
            FT_Stroker_New(lib, &impl->stroker);
            // Plain new, because the constructor is private and std::make_unique cannot reach it.
            font.reset(new Font(path, std::move(impl)));
        }
    }
    Font* raw = font.get();
    cache.emplace(path, std::move(font));  // a failed path stays null without logging again
    return raw;
}

Font* Font::Default() {
    // The path is resolved on the first call only, and the result is kept, even when null.
    static Font* f = Load(FontPath(kDejaVuDir, "DejaVuSans-Bold.ttf"));
    return f;
}

Font* Font::Regular() {
    static Font* f = Load(FontPath(kDejaVuDir, "DejaVuSans.ttf"));
    return f;
}

Font* Font::Icons() {
    static Font* f = Load(FontPath(kIconFontDir, "fontawesome-webfont.ttf"));
    return f;
}

// The size belongs to the shared face; currentSize_ mirrors it to skip repeated changes, so no
// other code may set the face's size directly.
void Font::SetSize(int pixelSize) {
    if (pixelSize == currentSize_) return;
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

bool Font::HasGlyph(std::uint32_t codepoint) const {
    return FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    for (const auto& [size, m] : metrics_)
        if (size == pixelSize) return m;
    SetSize(pixelSize);
    const FT_Size_Metrics& sm = impl_->face->size->metrics;
    FontMetrics m;
    // FreeType reports these in 1/64 pixel, so 1856 means 29 pixels. Its descender is negative
    // below the baseline, hence the sign change on the next line.
    m.ascender = static_cast<float>(sm.ascender) / 64.f;
    m.descender = static_cast<float>(-sm.descender) / 64.f;
    m.lineHeight = static_cast<float>(sm.height) / 64.f;
    metrics_.emplace_back(pixelSize, m);
    return m;
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(impl_->face)) return 0.f;
    SetSize(std::clamp(pixelSize, 1, 1024));
    FT_Vector k{};
    FT_Get_Kerning(impl_->face, FT_Get_Char_Index(impl_->face, left), FT_Get_Char_Index(impl_->face, right),
                   FT_KERNING_DEFAULT, &k);
    return static_cast<float>(k.x) / 64.f;
}

// The reference points into the table, so a later miss that grows the table invalidates it; copy
// what must be kept. Sizes and outlines are clamped before the key is made, so they fit their bit
// fields and out-of-range requests share the entry of the nearest limit.
const GlyphInfo& Font::Glyph(std::uint32_t codepoint, int pixelSize, int outlinePx) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    outlinePx = std::clamp(outlinePx, 0, 64);
    const std::uint64_t key = Key(codepoint, pixelSize, outlinePx);
    GlyphSlot* slot = &FindSlot(key);
    if (slot->key == key) return slot->info;
    // Keep the load under three quarters so probes stay short.
    if ((glyphCount_ + 1) * 4 > glyphs_.size() * 3) {
        // With 4096 slots this first happens at 3072 cached glyphs, as 3073 * 4 exceeds 12288.
        GrowTable();
        // The old slot pointer refers to the discarded table, so the search must be repeated.
        slot = &FindSlot(key);
    }
    const GlyphInfo info = Render(codepoint, pixelSize, outlinePx);
    // Results without a bitmap are stored too, so a glyph that failed to load is not tried again.
    slot->key = key;
    slot->info = info;
    ++glyphCount_;
    return slot->info;
}

// Linear probing: returns the key's slot, or the free one where it belongs. The mask needs a
// power-of-two size, and the loop ends because the load limit in Glyph() keeps some slots free.
// Entries are never removed, so a free slot proves the key is absent.
Font::GlyphSlot& Font::FindSlot(std::uint64_t key) {
    const std::size_t mask = glyphs_.size() - 1;
    for (std::size_t i = HashKey(key) & mask;; i = (i + 1) & mask)
        if (glyphs_[i].key == key || glyphs_[i].key == kEmptyKey) return glyphs_[i];
}

void Font::GrowTable() {
    if (!warnedGrow_)
        Log::Warn("ui: font \"{}\" caches more than {} glyphs; its table grows (one allocation)", path_,
                  glyphCount_);
    warnedGrow_ = true;
    std::vector<GlyphSlot> old(glyphs_.size() * 2, GlyphSlot{kEmptyKey, {}});
    // Swapped before reinserting, because FindSlot() searches glyphs_ and takes its mask from the
    // new size.
    old.swap(glyphs_);
    for (const GlyphSlot& s : old)
        if (s.key != kEmptyKey) FindSlot(s.key) = s;
}

GlyphInfo Font::Render(std::uint32_t codepoint, int pixelSize, int outlinePx) {
    GlyphInfo info;
    FT_Face face = impl_->face;
    SetSize(pixelSize);
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Unmapped characters above the space show as a question mark, cached under their own code
    // point.
    if (index == 0 && codepoint > ' ') index = FT_Get_Char_Index(face, '?');
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return info;
    // Read before stroking, so a glyph and its outline advance the pen equally and line up when
    // drawn over each other.
    info.advance = static_cast<float>(face->glyph->advance.x) / 64.f;

    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return info;
    if (outlinePx > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE && impl_->stroker) {
        // The stroker's radius is also in 1/64 pixel: an outline of 3 passes 192.
        FT_Stroker_Set(impl_->stroker, outlinePx * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0);
        FT_Glyph_Stroke(&glyph, impl_->stroker, 1);
    }
    // On success the bitmap glyph replaces the outline one and frees it; on failure the pointer is
    // unchanged. Either way one FT_Done_Glyph at the end is right.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bm = bg->bitmap;
        info.left = bg->left;
        info.top = bg->top;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            int x = 0, y = 0;
            // When the atlas has no room, w and h stay 0 but the advance is kept, so the text
            // holds its spacing with a gap.
            if (atlas_.Allocate(w, h, x, y)) {
                atlas_.WriteAlpha(x, y, w, h, bm.buffer, bm.pitch);
                info.x = x;
                info.y = y;
                info.w = w;
                info.h = h;
            }
        }
    }
    FT_Done_Glyph(glyph);
    return info;
}

}  // namespace engine
